/*
 * Swaps in a Qt message handler that passes every message to the one it replaced and then, for the
 * lost-display warning, calls the stored end function; the guard's destructor puts the old handler
 * back.
 */
#include "view/lost_display.h"

#include <QString>
#include <QtGlobal>

namespace tv::view {
namespace {

QtMessageHandler previous = nullptr;
std::function<void()> ending;

void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  previous(type, context, message);
  if (ending && message.startsWith(QStringLiteral("The X11 connection broke"))) ending();
}

}  // namespace

LostDisplayGuard::LostDisplayGuard(std::function<void()> end) {
  ending = std::move(end);
  previous = qInstallMessageHandler(Handle);
}

LostDisplayGuard::~LostDisplayGuard() {
  qInstallMessageHandler(previous);
  ending = nullptr;
}

}  // namespace tv::view
