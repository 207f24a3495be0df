#include "platform/print/bildgroesse.h"

#include <QFile>
#include <QImageReader>
#include <QSize>

namespace plat::print {

std::optional<Bildgroesse> bildgroesse(const std::filesystem::path& datei) {
  QImageReader leser(QFile::decodeName(datei.c_str()));
  leser.setDecideFormatFromContent(true);
  const QSize groesse = leser.size();
  if (!groesse.isValid() || groesse.width() <= 0 || groesse.height() <= 0) return std::nullopt;
  return Bildgroesse{groesse.width(), groesse.height()};
}

}  // namespace plat::print
