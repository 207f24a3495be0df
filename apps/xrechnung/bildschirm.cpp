#include "apps/xrechnung/bildschirm.h"

#include <unistd.h>

#include <QString>
#include <QtGlobal>
#include <cstdlib>
#include <iostream>
#include <string_view>

namespace xrechnung {
namespace {

bool gesetzt(const char* name) {
  const char* w = std::getenv(name);
  return w && *w;
}

QtMessageHandler vorher = nullptr;

void meldung(QtMsgType typ, const QMessageLogContext& ort, const QString& text) {
  if (typ == QtFatalMsg && text.contains(QLatin1String("platform plugin"))) {
    std::cerr << kKeinBildschirm << std::flush;
    ::_exit(1);
  }
  if (vorher) vorher(typ, ort, text);
}

}  // namespace

bool bildschirm_da() {
  const char* plattform = std::getenv("QT_QPA_PLATFORM");
  const std::string_view p = plattform ? plattform : "";
  if (p.starts_with("xcb")) return gesetzt("DISPLAY");
  if (p.starts_with("wayland")) return gesetzt("WAYLAND_DISPLAY");
  if (!p.empty()) return true;  // offscreen, vnc, eglfs, ...: no display variable needed
  return gesetzt("DISPLAY") || gesetzt("WAYLAND_DISPLAY");
}

bool anzeige_da() { return gesetzt("DISPLAY") || gesetzt("WAYLAND_DISPLAY"); }

void fehlender_bildschirm_beendet() { vorher = qInstallMessageHandler(meldung); }

}  // namespace xrechnung
