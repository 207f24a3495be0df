/*
 * Reads a PDF through the script pdf_pruefung.py and parses its line-based output into pages, form
 * fields, images and words. It also rebuilds a page's reading text and drives headless LibreOffice
 * conversions. Both external commands run through popen, with each argument single-quoted by
 * shell_wort. The script escapes spaces, line breaks and backslashes inside names, values and
 * words so each record stays one whitespace-separated line, and entschluesselt undoes that.
 */
#include "testing/pdf/pdf_pruefung.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>

namespace bt::test {
namespace {

// rc becomes the exit code, or -1 when popen fails or the command did not exit normally, e.g. when
// a signal killed it.
std::string ausgabe(const std::string& befehl, int& rc) {
  std::string aus;
  FILE* p = ::popen(befehl.c_str(), "r");
  if (!p) {
    rc = -1;
    return aus;
  }
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) aus.append(buf, n);
  const int status = ::pclose(p);
  rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return aus;
}

// Each quote inside is written as '\'', e.g. it's becomes 'it'\''s', so the shell passes s as one
// word.
std::string shell_wort(const std::string& s) {
  std::string r = "'";
  for (char c : s) {
    if (c == '\'')
      r += "'\\''";
    else
      r += c;
  }
  return r + "'";
}

std::string entschluesselt(const std::string& s) {
  std::string r;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Only \x20, \x0a, \x0d and a doubled backslash are decoded, e.g. a\x20b gives "a b"; any
    // other backslash is kept as written.
    if (s.compare(i, 4, "\\x20") == 0 || s.compare(i, 4, "\\x0a") == 0 ||
        s.compare(i, 4, "\\x0d") == 0) {
      r += s[i + 3] == '0' ? ' ' : s[i + 3] == 'a' ? '\n' : '\r';
      i += 3;
    } else if (s.compare(i, 2, "\\\\") == 0) {
      r += '\\';
      ++i;
    } else {
      r += s[i];
    }
  }
  return r;
}

}  // namespace

PdfInhalt lies_pdf(const std::string& pfad) {
  PdfInhalt r;
  int rc = 0;
  const std::string aus =
      ausgabe("/usr/bin/python3 " BT_SOURCE_DIR "/testing/pdf/pdf_pruefung.py " + shell_wort(pfad) +
                  " 2>&1",
              rc);
  // On failure only fehler is set, holding the script's combined output, since 2>&1 merges stderr.
  if (rc != 0) {
    r.fehler = aus.empty() ? "pdf_pruefung.py failed" : aus;
    return r;
  }
  std::istringstream zeilen(aus);
  std::string zeile;
  while (std::getline(zeilen, zeile)) {
    std::istringstream z(zeile);
    std::string art;
    // The first word names the record kind; lines of any other kind are ignored.
    z >> art;
    if (art == "seite") {
      int nr;
      PdfSeite s;
      // The page number is read and dropped, so seiten keeps pages in the order the script lists
      // them.
      z >> nr >> s.breite >> s.hoehe;
      r.seiten.push_back(s);
    } else if (art == "feld") {
      PdfFeld f;
      z >> f.seite >> f.typ >> f.name >> f.links >> f.oben >> f.rechts >> f.unten >> f.wert;
      f.name = entschluesselt(f.name);
      // The script writes "-" for an empty value.
      f.wert = f.wert == "-" ? "" : entschluesselt(f.wert);
      r.felder.push_back(f);
    } else if (art == "bild") {
      PdfRechteck b;
      z >> b.seite >> b.links >> b.oben >> b.rechts >> b.unten;
      r.bilder.push_back(b);
    } else if (art == "wort") {
      PdfWort w;
      z >> w.seite >> w.links >> w.oben >> w.rechts >> w.unten >> w.text;
      w.text = entschluesselt(w.text);
      r.woerter.push_back(w);
    }
  }
  return r;
}

std::string seitentext(const PdfInhalt& pdf, int seite) {
  // Reading order: lines from the top (words whose tops lie within 1 mm of the
  // line's first word), each from the left.
  std::vector<PdfWort> w;
  for (const auto& x : pdf.woerter)
    if (x.seite == seite) w.push_back(x);
  std::stable_sort(w.begin(), w.end(),
                   [](const PdfWort& a, const PdfWort& b) { return a.oben < b.oben; });
  std::vector<std::vector<PdfWort>> zeilen;
  for (const auto& x : w) {
    // A new line starts when a word's top lies over 1 mm below the line's first word; tops 100.0,
    // 100.8 and 101.5 give two lines.
    if (zeilen.empty() || x.oben - zeilen.back().front().oben > 1.0) zeilen.emplace_back();
    zeilen.back().push_back(x);
  }
  std::string t;
  for (auto& z : zeilen) {
    std::stable_sort(z.begin(), z.end(),
                     [](const PdfWort& a, const PdfWort& b) { return a.links < b.links; });
    for (const auto& x : z) {
      if (!t.empty()) t += ' ';
      t += x.text;
    }
  }
  return t;
}

std::string wandle_um(const std::string& quelle, const std::string& ziel_option,
                      const std::string& profil, const std::string& importfilter) {
  namespace fs = std::filesystem;
  const fs::path q(quelle);
  std::string befehl = "soffice -env:UserInstallation=file://" + profil + " --headless";
  if (!importfilter.empty()) befehl += " --infilter=" + shell_wort(importfilter);
  befehl += " --convert-to " + shell_wort(ziel_option) + " --outdir " +
            shell_wort(q.parent_path().string()) + " " + shell_wort(quelle) + " >/dev/null 2>&1";
  int rc = 0;
  ausgabe(befehl, rc);
  // The PDF path is built from the source's folder and stem whatever the conversion's exit code,
  // so callers must check that the file exists.
  return (q.parent_path() / (q.stem().string() + ".pdf")).string();
}

}  // namespace bt::test
