#pragma once
// The login panel's handlers: the work date (Edit23) and the password with the login (Edit1).

#include "program/program.h"
#include "app/login/login.h"

namespace tv::login {

void Install(program::Program& p, LoginSetup setup = {});

}  // namespace tv::login
