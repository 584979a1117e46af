/*
 * Routes the login panel's key events to the work-date and password handlers. The setup is copied
 * into Edit1's handler.
 */
#include "app/login/install.h"

#include "app/login/work_date.h"

namespace tv::login {

void Install(program::Program& p, LoginSetup setup) {
  p.form.Edit23.OnKeyDown = [&p](tv::form::Control&, int& key, char32_t& ch, unsigned) { Edit23KeyDown(p, key, ch); };
  p.form.Edit1.OnKeyDown = [&p, setup](tv::form::Control&, int& key, char32_t& ch, unsigned) {
    Edit1KeyDown(p, setup, key, ch);
  };
}

}  // namespace tv::login
