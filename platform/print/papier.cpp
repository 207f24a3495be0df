#include "platform/print/papier.h"

#include <cmath>
#include <utility>

#ifdef BT_MIT_CUPS
#include <cups/cups.h>
#include <cups/pwg.h>
#endif

namespace plat::print {
namespace {

// Paper width and height and the four margins, in hundredths of a millimetre.
struct Masse {
  int breite, hoehe, links, unten, rechts, oben;
};

Papier aus_massen(std::string name, const Masse& m, int orientierung, int dpi) {
  Masse g = m;
  if (orientierung == 2) {
    // Landscape: the paper turns a quarter to the left.
    g = {m.hoehe, m.breite, m.unten, m.rechts, m.oben, m.links};
  }
  Papier p;
  p.drucker = std::move(name);
  p.dpi = dpi;
  const auto zehntel = [](int hundertstel) { return std::lround(hundertstel / 10.0); };
  p.werte[0] = zehntel(g.breite);
  p.werte[1] = zehntel(g.hoehe);
  p.werte[2] = zehntel(g.links);
  p.werte[3] = zehntel(g.unten);
  p.werte[4] = zehntel(g.breite - g.rechts);
  p.werte[5] = zehntel(g.hoehe - g.oben);
  const auto pixel = [dpi](long zehntel_mm) { return std::lround(zehntel_mm / 254.0 * dpi); };
  p.werte[6] = pixel(p.werte[4] - p.werte[2]);
  p.werte[7] = pixel(p.werte[5] - p.werte[3]);
  return p;
}

constexpr Masse kA4{21000, 29700, 0, 0, 0, 0};

#ifdef BT_MIT_CUPS

// The printer's default media; false when CUPS does not know it.
bool cups_masse(cups_dest_t* ziel, Masse& m) {
  // A media chosen in the printer's or the user's default options wins.
  if (const char* media = cupsGetOption("media", ziel->num_options, ziel->options)) {
    pwg_media_t* pwg = pwgMediaForPWG(media);
    if (!pwg) pwg = pwgMediaForLegacy(media);
    if (!pwg) pwg = pwgMediaForPPD(media);
    if (pwg && pwg->width > 0 && pwg->length > 0) {
      m = {pwg->width, pwg->length, 0, 0, 0, 0};
      return true;
    }
  }
  cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, ziel);
  if (!info) return false;
  cups_size_t groesse{};
  const bool ok = cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, ziel, info, 0, &groesse) &&
                  groesse.width > 0 && groesse.length > 0;
  cupsFreeDestInfo(info);
  if (ok)
    m = {groesse.width, groesse.length, groesse.left, groesse.bottom, groesse.right, groesse.top};
  return ok;
}

#endif

}  // namespace

Papier a4() { return aus_massen("", kA4, 1, 600); }

Papier papier(std::string_view drucker, int orientierung) {
#ifdef BT_MIT_CUPS
  cups_dest_t* ziele = nullptr;
  const int anzahl = cupsGetDests2(CUPS_HTTP_DEFAULT, &ziele);
  const std::string name(drucker);
  cups_dest_t* ziel = cupsGetDest(name.empty() ? nullptr : name.c_str(), nullptr, anzahl, ziele);
  Masse m = kA4;
  std::string gefunden;
  if (ziel && cups_masse(ziel, m)) gefunden = ziel->name;
  cupsFreeDests(anzahl, ziele);
  if (!gefunden.empty()) return aus_massen(gefunden, m, orientierung, 600);
#else
  (void)drucker;
#endif
  return aus_massen("", kA4, orientierung, 600);
}

std::string standarddrucker() {
#ifdef BT_MIT_CUPS
  cups_dest_t* ziele = nullptr;
  const int anzahl = cupsGetDests2(CUPS_HTTP_DEFAULT, &ziele);
  std::string name;
  if (cups_dest_t* ziel = cupsGetDest(nullptr, nullptr, anzahl, ziele)) name = ziel->name;
  cupsFreeDests(anzahl, ziele);
  return name;
#else
  return {};
#endif
}

}  // namespace plat::print
