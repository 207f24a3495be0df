// The individual-text drivers on a case in real tables, with recording
// launchers at the office programs' paths and a scripted user: the choice,
// the refused lines, the mail recipient, the edit mode, the page image
// conversion, the ODT route, the first placeholder and the letter with Shift.
#include "docgen/drivers/inditext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/pfad.h"
#include "platform/process/uhr.h"
#include "platform/runtime/variablen.h"
#include "platform/tables/arbeitsbereiche.h"
#include "platform/text/codepage.h"
#include "testing/dateien/temp_ordner.h"
#include "testing/fall/testfall.h"
#include "testing/programme/startaufzeichnung.h"

namespace docgen {
namespace {

namespace fs = std::filesystem;
using plat::rt::Value;
using plat::ui::Taste;

constexpr const char* kWriter = "C:\\Program Files\\LibreOffice\\program\\swriter.exe";
constexpr const char* kDraw = "C:\\Program Files\\LibreOffice\\program\\sdraw.exe";
// A stand-in for the office suite's conversion to PNG: writes the page image
// (empty) into the folder after --outdir, named after the last argument.
constexpr const char* kPngSchreiben =
    "out=''; vor=''; for a in \"$@\"; do [ \"$vor\" = --outdir ] && out=\"$a\"; vor=\"$a\"; "
    "done; n=$(basename \"$vor\"); : > \"$out/${n%.*}.png\"";

// The person at the desk: confirms the conversion message only once the page
// image is there, as the message asks.
class GeduldigerBenutzer : public plat::ui::SkriptBenutzer {
 public:
  explicit GeduldigerBenutzer(std::string ordner) : ordner_(std::move(ordner)) {}
  void meldung(const std::string& text, const std::string& titel, void* besitzer) override {
    SkriptBenutzer::meldung(text, titel, besitzer);
    if (text.find("umgewandelt.") == std::string::npos) return;
    for (int i = 0; i < 100 && !hat_png(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }

 private:
  bool hat_png() const {
    for (const auto& e : fs::directory_iterator(ordner_))
      if (e.path().extension() == ".png") return true;
    return false;
  }
  std::string ordner_;
};

class Inditext : public ::testing::Test {
 protected:
  Inditext() {
    plat::files::vergiss_laufwerke();
    plat::files::setze_laufwerk('C', laufwerk_.pfad());
    fs::create_directories(laufwerk_ / "Daten/F");
    fs::create_directories(laufwerk_ / "DERA");
    fall_.setze_variable("cDatver", Value("C:\\Daten\\"));
    fall_.setze_variable("cBU5", Value("Bestattungshaus Sonnenschein"));
    fall_.setze_variable("cBU6", Value("0221 / 94 38 27-0"));
    fall_.setze_variable("cComCom", Value("C:\\WINDOWS\\system32\\cmd.exe"));
    fall_.setze_variable("cFormName", Value(""));
    rec_.installiere(kWriter, "writer");
    rec_.installiere(kDraw, "draw", kPngSchreiben);
    rec_.installiere_im_pfad("xdg-open");
    // The address table's mail addresses.
    plat::tables::Tabelle* adressen = plat::tables::tabelle(5);
    for (adressen->gehe_oben(); !adressen->eof(); adressen->skip()) {
      adressen->schreibe("email", Value("post@" + std::string(alltrim_kurz(*adressen)) + ".de"));
      adressen->commit();
    }
    adressen->gehe_oben();
  }
  ~Inditext() override { plat::files::vergiss_laufwerke(); }

  static std::string alltrim_kurz(plat::tables::Tabelle& t) {
    std::string k = t.lese("kurz").text();
    while (!k.empty() && k.back() == ' ') k.pop_back();
    return k;
  }
  std::string host(const std::string& relativ) const { return laufwerk_ / relativ; }
  // A file of the document folder, given as UTF-8 and written in Windows-1252.
  void datei(const std::string& name, const std::string& utf8) {
    bt::test::schreibe_bytes(host("Daten/F/" + name), plat::text::utf8_to_cp1252(utf8));
  }
  void index(const std::string& zeilen, const std::string& name = "inditextF.txt") {
    datei(name, zeilen);
  }
  bool lauf(int wahl, bool v01 = false) {
    fall_.benutzer().waehle(wahl);
    return v01 ? Inditext_01(nullptr, Value("F\\")) : Inditext_1(nullptr, Value("F\\"));
  }
  std::vector<std::string> meldungen() { return fall_.benutzer().meldungen(); }
  std::string fragen_titel() {
    for (const auto& e : fall_.benutzer().protokoll())
      if (e.art == "frage") return plat::text::cp850_to_utf8(e.titel);
    return "";
  }
  std::string akte(const std::string& form, const std::string& endung) const {
    return host("Daten/Scans/Dokumente/004711/" + form + "/" + form + "_004711_11.12.2026" +
                endung);
  }
  bool nichts_geschrieben() const { return !fs::exists(host("Daten/Scans")); }

  test::TestFall fall_;
  bt::test::TempOrdner laufwerk_;
  bt::test::Aufzeichnung rec_{laufwerk_ / "aufrufe"};
};

TEST_F(Inditext, EscOderEineLeereZeileSchreibenNichts) {
  index("Brief.txt,,Arial,11pt,2cm,0\r\n\r\nAntrag.txt\r\n");
  datei("Brief.txt", "Guten Tag $(TRIM(1->name)) ");

  EXPECT_FALSE(lauf(0));
  EXPECT_EQ(plat::rt::finde_variable("cFormName")->text(), "");
  EXPECT_FALSE(lauf(2));
  EXPECT_EQ(meldungen(), std::vector<std::string>{"Der gew\x84hlte Eintrag nennt keine Vorlage."});
  EXPECT_TRUE(nichts_geschrieben());
  EXPECT_TRUE(rec_.aufrufe("writer").empty());
}

TEST_F(Inditext, EineZeileAusDemDatenordnerHinausWirdAbgelehnt) {
  index(
      "..\\..\\geheim.txt,,Arial\r\n"
      "Brief.txt,C:\\Windows\\bild.png\r\n"
      "Brief.txt,Bilder\\..\\..\\bild.png\r\n");
  datei("Brief.txt", "Text");
  for (int zeile : {1, 2, 3}) {
    fall_.benutzer().leere_protokoll();
    fall_.benutzer().halte(Taste::Alt);  // not even the editor opens
    EXPECT_FALSE(lauf(zeile));
    ASSERT_EQ(meldungen().size(), 1u) << zeile;
    const std::string m = plat::text::cp850_to_utf8(meldungen()[0]);
    EXPECT_NE(m.find("Die Zeile " + std::to_string(zeile) + " von InditextF.txt"),
              std::string::npos)
        << m;
    EXPECT_NE(m.find("führt aus dem Datenordner hinaus"), std::string::npos) << m;
  }
  EXPECT_TRUE(nichts_geschrieben());
  EXPECT_TRUE(rec_.aufrufe("xdg-open").empty());
}

TEST_F(Inditext, DerMailempfaengerKommtAusDerAdresstabelleOderDemFall) {
  struct Fall {
    const char* feld;
    bool v01;
    const char* empfaenger;
  };
  for (const Fall& f : {
           Fall{"FH001", false, "post@FH001.de"}, Fall{"FH001", true, "post@FH001.de"},
           Fall{"XY9", false, "XY9"},               // a key without an entry stays
           Fall{"ansp_name", false, "Musterfrau"},  // a field of the case
           Fall{"ansp_name", true, "ansp_name"},    // the older driver knows no fields
           Fall{"amt@stadt.de", false, "amt@stadt.de"},
           Fall{"", false, "Adresse von Hand eingeben"},  // field left out: the default
       }) {
    SCOPED_TRACE(f.feld);
    fs::remove_all(host("Daten/Scans"));
    fall_.benutzer().leere_protokoll();
    const std::string zeile = std::string("Brief.txt,,Arial,11pt,2cm,0,,") + f.feld;
    index(*f.feld ? zeile : "Brief.txt,,Arial,11pt,2cm,0",
          f.v01 ? "Inditext.txt" : "inditextF.txt");
    datei("Brief.txt", "An $(TRIM(1->ansp_name)) ");
    EXPECT_TRUE(lauf(1, f.v01));
    EXPECT_EQ(fragen_titel(),
              std::string("Möchten Sie das Formular mailen an ") + f.empfaenger + "?");
  }
}

TEST_F(Inditext, AltOeffnetIndexUndVorlageZumBearbeiten) {
  index("Brief.txt\r\nDruck.odt\r\n");
  index("Brief.txt\r\nDruck.odt\r\n", "Inditext.txt");
  datei("Brief.txt", "Name: $(TRIM(1->name))\r\nohne Leerschritt");
  datei("Druck.odt", "PK");
  fall_.benutzer().halte(Taste::Alt);

  EXPECT_FALSE(lauf(1));
  // Both editors start without waiting, so they record in either order.
  auto editor = rec_.warte("xdg-open", 2);
  std::sort(editor.begin(), editor.end());
  ASSERT_EQ(editor.size(), 2u);
  EXPECT_EQ(editor[0], std::vector<std::string>{host("Daten/F/Brief.txt")});
  EXPECT_EQ(editor[1], std::vector<std::string>{host("Daten/F/inditextF.txt")});
  EXPECT_EQ(meldungen(),
            std::vector<std::string>{"Nach den Variablen unbedingt einen Leerschritt einbauen!"});

  // An ODT template opens in Writer, and the driver waits for it.
  rec_.vergiss();
  EXPECT_FALSE(lauf(2));
  EXPECT_EQ(rec_.aufrufe("writer"),
            std::vector<std::vector<std::string>>{{host("Daten/F/Druck.odt")}});
  EXPECT_EQ(rec_.warte("xdg-open", 1).size(), 1u);

  // The older driver opens every template in the text editor.
  rec_.vergiss();
  EXPECT_FALSE(lauf(2, true));
  editor = rec_.warte("xdg-open", 2);
  std::sort(editor.begin(), editor.end());
  ASSERT_EQ(editor.size(), 2u);
  EXPECT_EQ(editor[0], std::vector<std::string>{host("Daten/F/Druck.odt")});
  EXPECT_EQ(editor[1], std::vector<std::string>{host("Daten/F/Inditext.txt")});
  EXPECT_TRUE(rec_.aufrufe("writer").empty());
  EXPECT_TRUE(nichts_geschrieben());
}

TEST_F(Inditext, EinPdfHintergrundWirdEinmalZumSeitenbild) {
  GeduldigerBenutzer benutzer(host("Daten/F"));
  plat::ui::BenutzerWechsel wechsel(benutzer);
  index("Antrag.txt,Antrag.pdf,Arial,11pt,0cm,0\r\nAntrag.txt,ORIGINAL.PDF,Arial,11pt,0cm,0\r\n");
  datei("Antrag.txt", "Name $(TRIM(1->name)) ");
  datei("Antrag.pdf", "%PDF");
  datei("ORIGINAL.PDF", "%PDF");

  benutzer.waehle(1);
  EXPECT_TRUE(Inditext_1(nullptr, Value("F\\")));
  const auto draw = rec_.warte("draw", 1);
  ASSERT_EQ(draw.size(), 1u);
  EXPECT_EQ(draw[0], (std::vector<std::string>{"--headless", "--convert-to", "png", "--outdir",
                                               host("Daten/F"), host("Daten/F/Antrag.pdf")}));
  EXPECT_EQ(benutzer.meldungen()[0], "F\\Antrag.pdf wird in eine PNG_Datei umgewandelt.");
  // The document shows the page image under its name on disk.
  EXPECT_NE(bt::test::lies_bytes(akte("Antrag", ".html")).find("url(../../../../F/Antrag.png)"),
            std::string::npos);

  // The next run takes the page image as it is.
  fs::remove_all(host("Daten/Scans"));
  rec_.vergiss();
  benutzer.leere_protokoll();
  benutzer.waehle(1);
  EXPECT_TRUE(Inditext_1(nullptr, Value("F\\")));
  EXPECT_TRUE(rec_.aufrufe("draw").empty());
  EXPECT_EQ(benutzer.meldungen(), std::vector<std::string>{});

  // A ready PDF form is never converted.
  benutzer.waehle(2);
  Inditext_1(nullptr, Value("F\\"));
  EXPECT_TRUE(rec_.aufrufe("draw").empty());
}

TEST_F(Inditext, EineUmwandlungOhneSeitenbildLaesstDenHintergrundStehen) {
  rec_.installiere(kDraw, "draw");  // converts nothing
  index("Antrag.txt,Antrag.pdf,Arial,11pt,0cm,0\r\n");
  datei("Antrag.txt", "Name $(TRIM(1->name)) ");
  datei("Antrag.pdf", "%PDF");
  EXPECT_TRUE(lauf(1));
  EXPECT_EQ(meldungen(),
            (std::vector<std::string>{"F\\Antrag.pdf wird in eine PNG_Datei umgewandelt.",
                                      "Umwandeln in PNG-Datei hat nicht geklappt!"}));
  EXPECT_FALSE(fs::exists(host("Daten/F/Antrag.png")));
}

// The user confirms the message at once while the office suite is still at
// work: the driver waits a little for the page image instead of giving up.
TEST_F(Inditext, EinSchnellBestaetigtesUmwandelnWirdAbgewartet) {
  plat::process::EchteUhr echt;
  plat::process::UhrWechsel uhr(echt);
  rec_.installiere(kDraw, "draw", std::string("sleep 1; ") + kPngSchreiben);
  index("Antrag.txt,Antrag.pdf,Arial,11pt,0cm,0\r\n");
  datei("Antrag.txt", "Name $(TRIM(1->name)) ");
  datei("Antrag.pdf", "%PDF");
  fall_.benutzer().antworte(false);
  EXPECT_TRUE(lauf(1));
  EXPECT_EQ(meldungen(),
            std::vector<std::string>{"F\\Antrag.pdf wird in eine PNG_Datei umgewandelt."});
  EXPECT_TRUE(fs::exists(host("Daten/F/Antrag.png")));
}

TEST_F(Inditext, JpgHintergruendeWandeltNurDerNeuereTreiber) {
  index("Antrag.txt,Scan.jpg,Arial,11pt,0cm,0\r\n");
  index("Antrag.txt,Scan.jpg,Arial,11pt,0cm,0\r\n", "Inditext.txt");
  datei("Antrag.txt", "Name $(TRIM(1->name)) ");
  datei("Scan.jpg", "JPG");

  EXPECT_TRUE(lauf(1, true));
  EXPECT_TRUE(rec_.aufrufe("writer").size() <= 1);  // Writer only opens the document
  for (const auto& a : rec_.aufrufe("writer")) EXPECT_EQ(a.size(), 1u);
  EXPECT_EQ(meldungen(), std::vector<std::string>{});

  fs::remove_all(host("Daten/Scans"));
  rec_.vergiss();
  EXPECT_TRUE(lauf(1));
  // The conversion (without waiting) and the opened document record in either order.
  const auto writer = rec_.warte("writer", 2);
  const std::vector<std::string> umwandeln = {
      "--headless", "--convert-to", "png", "--outdir", host("Daten/F"), host("Daten/F/Scan.jpg")};
  EXPECT_NE(std::find(writer.begin(), writer.end(), umwandeln), writer.end());
}

TEST_F(Inditext, ShiftMachtAusDemInhaltEinenBrief) {
  index("Brief.txt,Kopf.png,Arial,11pt,2cm,0\r\n");
  index("Brief.txt,Kopf.png,Arial,11pt,2cm,0\r\n", "Inditext.txt");
  // More than 50 characters: a shorter text would be taken for a file name.
  datei("Brief.txt",
        "Sehr geehrte Frau $(TRIM(1->ansp_name)) und Familie, vielen Dank f\u00fcr Ihren Brief.");
  datei("Kopf.png", "PNG");
  fall_.benutzer().halte(Taste::Shift);

  EXPECT_TRUE(lauf(1));
  std::string brief = bt::test::lies_bytes(host("DERA/HTML_Brief.html"));
  EXPECT_NE(brief.find("Sehr geehrte Frau Musterfrau und Familie, vielen Dank f\xFCr Ihren Brief."),
            std::string::npos);
  EXPECT_EQ(brief.find("Kopf.png"), std::string::npos);  // without the background

  // The older driver keeps the background in the letter.
  EXPECT_TRUE(lauf(1, true));
  brief = bt::test::lies_bytes(host("DERA/HTML_Brief.html"));
  EXPECT_NE(brief.find("/Daten/F/Kopf.png) no-repeat"), std::string::npos);
  EXPECT_TRUE(nichts_geschrieben());  // nothing in the case folder
}

TEST_F(Inditext, OdtVorlagenGehenMitDemDatenexportNachWriter) {
  index("Druck.odt,,,,,,Auftrag Druck,FH001,Druckauftrag\r\n");
  datei("Druck.odt", "PK odt");
  EXPECT_TRUE(lauf(1));
  EXPECT_TRUE(fs::exists(host("DERA/_DB/FEx_FALL.DBF")));
  EXPECT_EQ(bt::test::lies_bytes(akte("Druck", ".odt")), "PK odt");
  EXPECT_EQ(fragen_titel(), "Möchten Sie das Formular mailen an post@FH001.de?");
}

TEST_F(Inditext, DerErstePlatzhalterWaehltDenFuellmodus) {
  index("Feld.txt,,Arial,11pt,0cm,0.49cm\r\nLeer.txt,,Arial,11pt,0cm,0.49cm\r\n");
  datei("Feld.txt", "$(TRIM(1->name),820,215,1070) ");
  datei("Leer.txt", "$('',120,45) $(TRIM(1->name),820,215,1070) ");
  EXPECT_TRUE(lauf(1));
  EXPECT_NE(bt::test::lies_bytes(akte("Feld", ".html")).find("<INPUT TYPE=TEXT"),
            std::string::npos);
  EXPECT_EQ(plat::rt::finde_variable("cAusfuell"), nullptr);  // gone with the run

  // «$('',x,y)» first: the values are written as text, no input boxes.
  EXPECT_TRUE(lauf(2));
  const std::string html = bt::test::lies_bytes(akte("Leer", ".html"));
  EXPECT_EQ(html.find("<INPUT"), std::string::npos);
  EXPECT_NE(html.find("Musterfrau"), std::string::npos);
}

// Every faulty placeholder of the run is named with the template, its line
// and column and what is wrong; the fields around them keep their values.
TEST_F(Inditext, JederFehlerhaftePlatzhalterWirdMitSeinemOrtGemeldet) {
  index("Brief.txt,,Arial,11pt,2cm,0\r\nAntrag.txt,,Arial,11pt,0cm,0.49cm\r\n");
  datei("Brief.txt", "Name $(1->nmae) und $(TRIM(1->name))\r\nOrt $(cGibtEsNicht) Ende");
  datei("Antrag.txt",
        "$(TRIM(1->name),820,215,1070) \r\n  $(cGibtEsNicht,820,215,1170) "
        "$(TRIM(1->vorname),820,215,1270 \r\n$(TRIM(1->name),820,215,1370) ");
  const std::string ohne_klammer =
      "Die schlie\xE1"
      "ende Klammer \")\" des Platzhalters fehlt.";
  const struct {
    int wahl;
    std::vector<std::string> orte;
  } faelle[] = {
      {1,
       {"C:\\Daten\\F\\Brief.txt, Zeile 1, Spalte 6: Feld nicht vorhanden: 1->nmae",
        "C:\\Daten\\F\\Brief.txt, Zeile 1, Spalte 21: Nach der schlie\xE1"
        "enden Klammer \")\" fehlt das Leerzeichen.",
        "C:\\Daten\\F\\Brief.txt, Zeile 2, Spalte 5: Variable nicht vorhanden: cGibtEsNicht"}},
      {2,
       {"C:\\Daten\\F\\Antrag.txt, Zeile 2, Spalte 3: Variable nicht vorhanden: cGibtEsNicht",
        "C:\\Daten\\F\\Antrag.txt, Zeile 2, Spalte 32: " + ohne_klammer}},
  };
  for (const auto& f : faelle) {
    fall_.benutzer().leere_protokoll();
    lauf(f.wahl);
    std::vector<std::string> orte;
    for (const std::string& m : meldungen()) {
      // The place is the message's last line.
      if (m.rfind("Fehler bei der Variablen:", 0) == 0) orte.push_back(m.substr(m.rfind("\n") + 1));
    }
    EXPECT_EQ(orte, f.orte) << f.wahl;
  }
  // The form's fields after the faulty ones keep their boxes.
  const std::string html = bt::test::lies_bytes(akte("Antrag", ".html"));
  EXPECT_NE(html.find("top:10.23cm"), std::string::npos) << html;
  EXPECT_NE(html.find("top:13.23cm"), std::string::npos) << html;
}

TEST_F(Inditext, EineVorlageMitFremdemZeichenWirdAbgelehnt) {
  index("Brief.txt,,Arial,11pt,2cm,0\r\n");
  // The euro sign in line 2, column 8 (bytes before it in line 1 do not count).
  bt::test::schreibe_bytes(host("Daten/F/Brief.txt"), "Guten Tag\r\nBetrag \x80 5");
  EXPECT_FALSE(lauf(1));
  ASSERT_EQ(meldungen().size(), 1u);
  EXPECT_EQ(plat::text::cp850_to_utf8(meldungen()[0]),
            "Die Vorlage C:\\Daten\\F\\Brief.txt enthält in Zeile 2, Spalte 8 das Zeichen "
            "Euro-Zeichen (U+20AC), das das Programm nicht darstellen kann.\r\n"
            "Es wird kein Dokument geschrieben.");
  EXPECT_TRUE(nichts_geschrieben());
}

TEST_F(Inditext, EineFehlendeVorlageWirdGenanntUndNichtsGeschrieben) {
  // A typo in the index: no blank form, no page image, no mail question.
  index(
      "Brief.txt,,Arial,11pt,2cm,0\r\nGrabantraq.txt,Seite.pdf,Arial,11pt,0cm,0.49cm\r\n"
      "Druck.odt,,,,,,Druck\r\n");
  datei("Seite.pdf", "%PDF");
  for (bool v01 : {false, true}) {
    if (v01) index("Brief.txt\r\nGrabantraq.txt,Seite.pdf\r\n", "Inditext.txt");
    fall_.benutzer().leere_protokoll();
    EXPECT_FALSE(lauf(2, v01));
    ASSERT_EQ(meldungen().size(), 1u);
    EXPECT_EQ(meldungen()[0],
              "Die Vorlage C:\\Daten\\F\\Grabantraq.txt gibt es nicht (Zeile 2 von " +
                  std::string(v01 ? "Inditext.txt" : "InditextF.txt") +
                  ").\r\nEs wird kein Dokument geschrieben.");
    EXPECT_TRUE(nichts_geschrieben());
    EXPECT_TRUE(rec_.aufrufe("draw").empty());  // the background is not converted
    EXPECT_FALSE(fs::exists(host("Daten/F/Seite.PNG")));
  }
  // An ODT template is looked for under C:\DERA and in the data folder.
  fall_.benutzer().leere_protokoll();
  EXPECT_FALSE(lauf(3));
  EXPECT_EQ(meldungen(), std::vector<std::string>{"Die Vorlage C:\\Daten\\F\\Druck.odt gibt es "
                                                  "nicht (Zeile 3 von InditextF.txt).\r\nEs wird "
                                                  "kein Dokument geschrieben."});
  EXPECT_TRUE(nichts_geschrieben());
  EXPECT_TRUE(rec_.aufrufe("writer").empty());
}

TEST_F(Inditext, EinGeloeschterFallWirdGenanntUndNichtsGeschrieben) {
  // The host still stands on the case after it was deleted elsewhere.
  index("Brief.txt,,Arial,11pt,2cm,0\r\n");
  datei("Brief.txt", "Guten Tag $(TRIM(1->name)) ");
  plat::tables::tabelle(1)->loesche();
  plat::tables::tabelle(1)->commit();
  for (bool v01 : {false, true}) {
    if (v01) index("Brief.txt,,Arial,11pt,2cm,0\r\n", "Inditext.txt");
    fall_.benutzer().leere_protokoll();
    fall_.benutzer().waehle(1);  // never asked: the list does not open
    EXPECT_FALSE(v01 ? Inditext_01(nullptr, Value("F\\")) : Inditext_1(nullptr, Value("F\\")));
    EXPECT_EQ(meldungen(),
              std::vector<std::string>{
                  "Der Fall 4711 ist gel\x94scht. Es wird kein Dokument geschrieben."});
    EXPECT_TRUE(nichts_geschrieben());
  }
}

TEST_F(Inditext, EinFehlenderIndexWirdGemeldet) {
  EXPECT_FALSE(lauf(1));
  ASSERT_EQ(meldungen().size(), 1u);
  EXPECT_NE(meldungen()[0].find("C:\\Daten\\F\\InditextF.txt"), std::string::npos);
}

}  // namespace
}  // namespace docgen
