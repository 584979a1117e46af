// One workstation's SMS notice run as a program of its own, for a test that kills it while the gateway has
// a message: notice-run-child FOLDER MAIN MESSAGES PASSWORD GATEWAY. It opens the two databases (strings of
// a Firebird server) as SYSDBA with PASSWORD, loads what the login leaves for the run, and runs it once on
// Wednesday 15 October 2025 at 10:00 with no pauses. Exit status 0 once the run ended.

#include <chrono>
#include <cstdio>
#include <string>
#include <utility>

#include "notify/notice_run.h"
#include "program/program.h"

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "notice-run-child FOLDER MAIN MESSAGES PASSWORD GATEWAY\n");
    return 2;
  }
  namespace chr = std::chrono;
  tv::program::Program p(argv[1], nullptr);
  p.db.Configure(argv[2], argv[3], {"SYSDBA", argv[4]});
  tv::data::Tables& t = p.tables;
  for (auto [table, statement] : {std::pair{&t.smscentr, "select * from sms"}, {&t.lastMemTable, "select * from last"},
                                  {&t.KontMemTable, "select * from kont"}}) {
    auto cursor = p.db.PassTable.Open({statement, {}});
    table->LoadFrom(*cursor);
  }
  tv::notify::NoticeRunSetup setup;
  setup.gateway = argv[5];
  setup.now = [] {
    return chr::time_point_cast<chr::milliseconds>(chr::local_days{chr::year{2025} / 10 / 15} + chr::hours{10});
  };
  setup.sleep = [](std::stop_token, chr::milliseconds) { return true; };
  tv::notify::smsvois(p, {}, setup);
  p.db.CloseAll();
  return 0;
}
