-- Fixed tables of the main database (DATA.FDB). They exist before the program runs: the program reads and
-- writes them but never creates them. The month's tables (kart, kart_u, tarif, udob, counts, saldo, nach,
-- plat and the message board stopi) are made by the month routine, not here.
--
-- Names are plain (unquoted), so the database keeps them in upper case and every statement reaches them in
-- any letter case. Values are written by the program as quoted text; the database converts them for the
-- numeric columns. Ids of reference rows are whole numbers: new ones are the smallest free positive
-- integer, and a text typed into an id is refused by the database.
--
-- One statement per table; statements end with a semicolon at the end of a line; comment lines start
-- with two dashes.

-- The months, oldest first; the last row is the open month. ID orders the rows as a number.
CREATE TABLE period (
  ID INTEGER NOT NULL,
  per VARCHAR(10)
);

-- Operators. pas holds a salted slow hash of the password folded to lower case (a legacy clear value is
-- accepted once and replaced). name is as wide as the operator column of the payments (RAB_M), where it is
-- written with every payment. numkvit is the receipt counter, a whole number as text.
CREATE TABLE pass (
  ID INTEGER NOT NULL,
  name VARCHAR(20),
  dolj VARCHAR(100),
  prava VARCHAR(10),
  pas VARCHAR(128),
  numkvit VARCHAR(20)
);

-- Organisation requisites: one row, updated without a condition. All values are text; the two memo fields
-- (full name, full address) and the bank may hold line breaks. aktnum is the next act number, a whole
-- number; dolgsms the debt threshold of the SMS notices.
CREATE TABLE last (
  pred VARCHAR(200),
  predpri VARCHAR(500),
  adres VARCHAR(250),
  adresall VARCHAR(500),
  fiodir VARCHAR(100),
  dir VARCHAR(100),
  GBUH VARCHAR(100),
  FABO VARCHAR(100),
  telfiz VARCHAR(50),
  telur VARCHAR(50),
  inn VARCHAR(20),
  kpp VARCHAR(20),
  BANK VARCHAR(500),
  KCOUN VARCHAR(30),
  rc VARCHAR(30),
  bik VARCHAR(20),
  mail VARCHAR(100),
  ogrn VARCHAR(20),
  dognum VARCHAR(50),
  iddog VARCHAR(50),
  datadog VARCHAR(20),
  usl VARCHAR(200),
  token VARCHAR(500),
  aktnum VARCHAR(20),
  dolgsms VARCHAR(20)
);

-- SMS gateway settings: one row, no key. st holds four switches "1"/"0".
CREATE TABLE sms (
  log VARCHAR(100),
  pas VARCHAR(100),
  st VARCHAR(10)
);

-- Totals of each closed month for the main chart, in the order the months were closed. mes is the month as
-- "mmmm yyyy"; nach and opl are whole roubles, compared and drawn as numbers.
CREATE TABLE graf (
  mes VARCHAR(30),
  nach DOUBLE PRECISION,
  opl DOUBLE PRECISION
);

-- Identity and register data of an account holder, one row per account number (KOD of kart, not its ID).
CREATE TABLE fias (
  ID VARCHAR(11),
  pasp VARCHAR(200),
  els VARCHAR(20),
  fias VARCHAR(50),
  snils VARCHAR(20),
  inn VARCHAR(20),
  UN1 VARCHAR(100),
  UN2 VARCHAR(100)
);

-- Chronology of account changes; rows are only added. ID is the account's internal id (ID of kart); dat the
-- workstation's date "dd.mm.yyyy"; dei the action text followed by the new value, memo notes included.
CREATE TABLE NEW_TABLE (
  ID VARCHAR(15),
  dat VARCHAR(20),
  tx VARCHAR(250),
  znach VARCHAR(150),
  oper VARCHAR(50),
  dei VARCHAR(1000)
);

-- Meter kinds; counts.PR_COUNT holds the id.
CREATE TABLE pribuch (
  ID INTEGER NOT NULL,
  prib VARCHAR(50)
);

-- Payment kinds. kod is the one-character code that plat.PR_SUB holds; kvit "*" offers a receipt after
-- the payment.
CREATE TABLE korr (
  ID INTEGER NOT NULL,
  kod VARCHAR(1),
  name VARCHAR(100),
  kvit VARCHAR(5)
);

-- Budgets; kart.RAION holds the id as text.
CREATE TABLE Raion (
  ID INTEGER NOT NULL,
  name VARCHAR(100)
);

-- Settlements; kart.NP holds the id as text and kart.NPI (50 characters) the name.
CREATE TABLE np (
  ID INTEGER NOT NULL,
  name VARCHAR(50)
);

-- Areas; kart.RAUTE holds the id as text.
CREATE TABLE route (
  ID INTEGER NOT NULL,
  name VARCHAR(100)
);

-- Controllers with their phone (quoted in the readings requests); kart.KONT holds the id as text.
CREATE TABLE kont (
  ID INTEGER NOT NULL,
  name VARCHAR(100),
  tel VARCHAR(31)
);

-- Streets. Accounts refer to a street by kod (kart.KOD_UL, 5 characters) and keep its name in kart.ULI
-- (50 characters); punkt is the settlement id as text.
CREATE TABLE ulic (
  ID INTEGER NOT NULL,
  kod VARCHAR(5),
  name VARCHAR(50),
  punkt VARCHAR(5)
);

-- Charge kinds with their unit of measure; PR_NACH of the month's tables holds the id as text.
CREATE TABLE vid_nachis (
  ID INTEGER NOT NULL,
  name VARCHAR(50),
  ei VARCHAR(20)
);

-- Meter models; counts.NOM_COU holds the id.
CREATE TABLE model_pribor (
  ID INTEGER NOT NULL,
  name VARCHAR(100)
);

-- Meter installation places; counts.MESTO holds the id.
CREATE TABLE mesto (
  ID INTEGER NOT NULL,
  name VARCHAR(100)
);

-- Files of payments already loaded (the bank's payment file, the cash centre's files), one row each, kept by
-- the SHA-256 digest of their bytes so that the same file is not posted twice; dat is "dd.mm.yyyy hh:mm:ss".
CREATE TABLE loaded_files (
  digest VARCHAR(64) NOT NULL PRIMARY KEY,
  kind VARCHAR(20),
  name VARCHAR(250),
  dat VARCHAR(20),
  oper VARCHAR(50),
  rows_n INTEGER
);

-- Each row posted from such a file (a payment, a reading), kept by the digest of its kind, its fields as read
-- and its occurrence in the file, so that a row given again in another file is left out and the rest posts;
-- file_digest names its file's row of loaded_files.
CREATE TABLE posted_rows (
  digest VARCHAR(64) NOT NULL PRIMARY KEY,
  file_digest VARCHAR(64),
  name VARCHAR(250),
  dat VARCHAR(20),
  oper VARCHAR(50)
);
CREATE INDEX IX_POSTED_ROWS_FILE ON posted_rows (file_digest);

-- The act numbers given, each to the account (its ID and KOD of kart) whose act and invoice set was
-- printed under it: printed again only for that account.
CREATE TABLE act_numbers (
  num INTEGER NOT NULL PRIMARY KEY,
  id VARCHAR(15) NOT NULL,
  kod VARCHAR(11)
);

-- The card reads an account's identity row and chronology by "where Id=" each time it opens; the
-- chronology only grows.
CREATE INDEX IX_FIAS_ID ON fias (ID);
CREATE INDEX IX_NEW_TABLE_ID ON NEW_TABLE (ID);

-- The ids of the users and of the reference books are unique: a new row takes the smallest free id,
-- and of two workstations that chose the same one at the same moment the second is refused and takes
-- the next.
CREATE UNIQUE INDEX UX_PASS_ID ON pass (ID);
CREATE UNIQUE INDEX UX_RAION_ID ON Raion (ID);
CREATE UNIQUE INDEX UX_NP_ID ON np (ID);
CREATE UNIQUE INDEX UX_ROUTE_ID ON route (ID);
CREATE UNIQUE INDEX UX_KONT_ID ON kont (ID);
CREATE UNIQUE INDEX UX_ULIC_ID ON ulic (ID);
CREATE UNIQUE INDEX UX_VID_NACHIS_ID ON vid_nachis (ID);
CREATE UNIQUE INDEX UX_MODEL_PRIBOR_ID ON model_pribor (ID);
CREATE UNIQUE INDEX UX_MESTO_ID ON mesto (ID);
