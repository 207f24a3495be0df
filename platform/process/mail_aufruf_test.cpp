/*
 * Tests compose_text against hostile subjects, bodies, recipients and attachments by reading its
 * result the way its consumers do. zerlege_argumente splits the command line, wie_der_mailclient
 * models the client's field parser, and wie_xdg_email runs the launcher's Python module to get the
 * xdg-email arguments. Each hostile case must still give one recipient and the one attachment.
 */
#include "platform/process/mail_aufruf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/process/argumente.h"
#include "platform/text/programmtext.h"

namespace {

using plat::process::compose_text;
using plat::process::Mailauftrag;
using Felder = std::map<std::string, std::string>;

constexpr const char* kPdf = "C:\\Daten\\Scans\\Dokumente\\001001\\Antrag\\Antrag.pdf";

// The compose text's fields as the mail client reads them: separated by
// commas; a quote right after "=" opens a value that the next such quote
// followed by a comma (or the end) closes; the first field of a name counts;
// a quoted value loses its quotes.
Felder wie_der_mailclient(const std::string& text) {
  // Starts with one empty field. A quote opens a value only right after '=' and closes only when
  // the same quote is followed by a comma or the end. Example: "to='a',subject='x'" gives "to='a'"
  // and "subject='x'".
  std::vector<std::string> teile(1);
  char zitat = 0;
  char vorher = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char danach = i + 1 < text.size() ? text[i + 1] : 0;
    if (zitat != 0 && c == zitat && (danach == ',' || danach == 0)) {
      zitat = 0;
      teile.back() += c;
    } else if ((c == '\'' || c == '"') && vorher == '=') {
      if (zitat == 0) zitat = c;
      teile.back() += c;
    } else if (c == ',' && zitat == 0) {
      teile.emplace_back();
    } else {
      teile.back() += c;
    }
    vorher = c;
  }
  Felder f;
  // Walks the fields backwards so that an earlier field of the same name overwrites a later one
  // and the first one wins.
  for (auto it = teile.rbegin(); it != teile.rend(); ++it) {
    const auto gleich = it->find('=');
    if (gleich == std::string::npos) continue;
    std::string wert = it->substr(gleich + 1);
    // Quotes are stripped only when the value starts and ends with an apostrophe.
    if (wert.size() >= 2 && wert.front() == '\'' && wert.back() == '\'')
      wert = wert.substr(1, wert.size() - 2);
    f[it->substr(0, gleich)] = wert;
  }
  return f;
}

// The arguments our launcher hands xdg-email for this compose text
// (wandler/vorlagen/mail.py), one a line.
std::vector<std::string> wie_xdg_email(const std::string& compose) {
  // The text goes through a file rather than the shell command line, and Python reads it as
  // latin-1, so every byte reaches the module unchanged.
  const std::string datei = ::testing::TempDir() + "compose.txt";
  if (std::FILE* f = std::fopen(datei.c_str(), "wb")) {
    std::fwrite(compose.data(), 1, compose.size(), f);
    std::fclose(f);
  }
  // The module's argument list is printed joined by NUL bytes, so arguments holding blanks or line
  // breaks stay apart.
  const std::string befehl =
      "python3 -c 'import importlib.util,sys\n"
      "s=importlib.util.spec_from_file_location(\"m\",\"" BT_SOURCE_DIR
      "/wandler/vorlagen/mail.py\")\n"
      "m=importlib.util.module_from_spec(s);s.loader.exec_module(m)\n"
      "t=open(sys.argv[1],encoding=\"latin-1\").read()\n"
      "print(\"\\0\".join(m.xdg_email_argumente([\"-compose\",t])),end=\"\")' " +
      datei;
  std::string aus;
  if (std::FILE* p = popen(befehl.c_str(), "r")) {
    char puffer[4096];
    for (std::size_t n; (n = std::fread(puffer, 1, sizeof puffer, p)) > 0;) aus.append(puffer, n);
    pclose(p);
  }
  // r starts with one element, so output without any NUL comes back as a single argument.
  std::vector<std::string> r(1);
  for (const char c : aus) {
    if (c == '\0')
      r.emplace_back();
    else
      r.back() += c;
  }
  return r;
}

TEST(MailAufrufTest, HostileValuesNeverAddARecipientOrAnAttachment) {
  struct Fall {
    const char* was;
    std::string betreff;
    std::string text;
  };
  const std::vector<Fall> faelle = {
      {"plain", "Antrag", "Guten Tag,\r\nanbei der Antrag."},
      {"bcc after a quote", "Antrag", "Gru\x9f',bcc='fremd@example.org"},
      {"another attachment", "Antrag',attachment='C:\\Daten\\anderer Fall.pdf", "x"},
      {"a second recipient", "x", "',to='fremd@example.org',cc='b@example.org"},
      {"a key without quote", "x", "Preis,cc=fremd@example.org,attachment=C:\\y.pdf"},
      {"a double quote ends the argument", "x\" --attach C:\\y.pdf \"", "\" -compose \"to='x@y'"},
      {"quote at the very end", "Herrn O'", "d'"},
      {"quote after equals", "x", "a=',bcc='fremd@example.org"},
      {"control characters", std::string("a\0b", 3) + "\x01", "Zeile\r\nZeile\x1b"},
  };
  for (const auto& f : faelle) {
    const auto text = compose_text({"amt@example.de", f.betreff, f.text, kPdf, {}});
    ASSERT_TRUE(text) << f.was;
    const auto args = plat::process::zerlege_argumente(*text);
    ASSERT_EQ(args.size(), 2u) << f.was << ": " << *text;
    EXPECT_EQ(args[0], "-compose");

    const Felder felder = wie_der_mailclient(args[1]);
    // Exactly to, subject, body and attachment; any injected key would raise the count.
    EXPECT_EQ(felder.size(), 4u) << f.was << ": " << args[1];
    EXPECT_EQ(felder.at("to"), "amt@example.de") << f.was;
    EXPECT_EQ(felder.at("attachment"), kPdf) << f.was;
    EXPECT_EQ(felder.count("cc") + felder.count("bcc"), 0u) << f.was;

    const std::vector<std::string> xdg = wie_xdg_email(args[1]);
    ASSERT_FALSE(xdg.empty()) << f.was;
    // The launcher passes the recipient as the last xdg-email argument.
    EXPECT_EQ(xdg.back(), "amt@example.de") << f.was;
    std::size_t anhaenge = 0;
    // Every "--attach" must be followed by the one document, and exactly one must appear.
    for (std::size_t i = 0; i + 1 < xdg.size(); ++i) {
      if (xdg[i] == "--attach") {
        ++anhaenge;
        EXPECT_EQ(xdg[i + 1], kPdf) << f.was;
      }
    }
    EXPECT_EQ(anhaenge, 1u) << f.was;
  }
  // What is kept: line breaks in the body, an apostrophe not before a comma.
  const auto text = compose_text({"a@b.de", "O'Neill", "Zeile 1\r\nZeile 2", kPdf, {}});
  ASSERT_TRUE(text);
  const Felder felder = wie_der_mailclient(plat::process::zerlege_argumente(*text)[1]);
  EXPECT_EQ(felder.at("subject"), "O'Neill");
  EXPECT_EQ(felder.at("body"), "Zeile 1\r\nZeile 2");
}

TEST(MailAufrufTest, ARecipientIsAMailAddressOrAListOfThem) {
  for (const char* gut :
       {"", "a@b.de", "a.b-c+d@x-y.example.de", "a@b.de, c@d.de", "a@b.de;c@d.de", "a@b.de, "}) {
    EXPECT_TRUE(plat::process::ist_mailadresse(gut)) << gut;
  }
  for (const char* schlecht :
       {"a@b.de',bcc='x@y.de", "a@b.de\",x", "a=b@c.de", "Max Muster <a@b.de>", "a@b.de,,c@d.de",
        "a@b.de\r\nBcc: x@y.de", "@b.de", "a@", "a@b..de", "a@b@c.de", "kein Name", "a@b.de x"}) {
    EXPECT_FALSE(plat::process::ist_mailadresse(schlecht)) << schlecht;
  }
  // The message must name both where the value came from and the raw value, so the user can find
  // the field to correct.
  const auto r = compose_text({"a@b.de',bcc='x@y.de", "S", "B", kPdf, "dem Feld 1->ansp_mail"});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.art(), plat::FehlerArt::Ungueltig);
  EXPECT_NE(r.meldung().find("dem Feld 1->ansp_mail"), std::string::npos) << r.meldung();
  EXPECT_NE(r.meldung().find("a@b.de',bcc='x@y.de"), std::string::npos) << r.meldung();

  // The attachment is one document: no list, nothing that ends its field.
  for (const char* anhang : {"C:\\a.pdf,C:\\b.pdf", "C:\\O'Neill',to='x@y.de.pdf", "C:\\a\".pdf"}) {
    const auto a = compose_text({"a@b.de", "S", "B", anhang, {}});
    ASSERT_FALSE(a) << anhang;
    EXPECT_NE(a.meldung().find(anhang), std::string::npos) << a.meldung();
  }
}

}  // namespace
