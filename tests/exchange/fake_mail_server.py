"""A mail server of the tests' own: SMTP with implicit TLS on 127.0.0.1, one mailbox login, every message
kept in a folder. Usage: fake_mail_server.py FOLDER CERT KEY USER PASSWORD. Prints its port, then serves
until its standard input closes. For each message N it writes N.eml (as received), N.env (sender,
recipients, login, one a line) and N.att (the attachment's bytes, decoded) with N.name (its file name)."""

import email
import os
import socket
import ssl
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

folder, cert, key, user, password = sys.argv[1:6]


class Keeper:
    def __init__(self):
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(folder, str(self.count))
        with open(base + ".eml", "wb") as f:
            f.write(envelope.original_content)
        login = session.auth_data.login.decode() if isinstance(session.auth_data, LoginPassword) else ""
        with open(base + ".env", "w") as f:
            f.write("\n".join([envelope.mail_from, *envelope.rcpt_tos, login]) + "\n")
        message = email.message_from_bytes(envelope.original_content)
        for part in message.walk():
            if part.get_filename():
                with open(base + ".att", "wb") as f:
                    f.write(part.get_payload(decode=True))
                with open(base + ".name", "w") as f:
                    f.write(part.get_filename())
        return "250 OK"


def authenticate(server, session, envelope, mechanism, auth_data):
    ok = isinstance(auth_data, LoginPassword) and auth_data.login.decode() == user and auth_data.password.decode() == password
    return AuthResult(success=ok, handled=False, auth_data=auth_data)


class OnOwnSocket(Controller):
    """Serves on a socket already listening, so that the port is this server's from the moment it is known."""

    def __init__(self, listener, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.listener = listener

    def _create_server(self):
        return self.loop.create_server(self._factory_invoker, sock=self.listener, ssl=self.ssl_context)


listener = socket.socket()
listener.bind(("127.0.0.1", 0))
listener.listen()
port = listener.getsockname()[1]

context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
context.load_cert_chain(cert, key)
controller = OnOwnSocket(listener, Keeper(), hostname="127.0.0.1", port=port, ssl_context=context,
                         authenticator=authenticate, auth_require_tls=False)
controller.start()
print(port, flush=True)
sys.stdin.read()
controller.stop()
