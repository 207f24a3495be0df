/*
 * Checks dokumenttext in two ways. One test compares a complete fill-in document over a PNG page
 * character for character. The other runs a table of cases that vary variant, form name, image and
 * body, and checks for each which fragments appear, which must not, and how the text ends.
 */
#include "docgen/forms/dokumenttext.h"

#include <gtest/gtest.h>

#include <string>

namespace docgen::forms {
namespace {

// An A4 page with zero margins and a PNG image by default. cZeileCM and zeile_mm agree (0.49cm and
// 4.9 mm), so both ways of writing the line height give "0.49cm".
SkelettWerte werte(const std::string& bild = "../../../../F/Seite1.png") {
  SkelettWerte w;
  w.formname = "Antrag";
  w.buero = "Bestattungshaus Sonnenschein";
  w.breite = "21cm";
  w.hoehe = "29.7cm";
  w.cFormSeite = "0cm";
  w.cFont = "Times New Roman";
  w.cFSize = "10";
  w.cZeileCM = "0.49cm";
  w.zeile_mm = 4.9;
  w.bildpfad = bild;
  w.cMail_Adr = "amt@stadt.de";
  w.cMail_Betr = "Antrag";
  return w;
}

// Holds an upper-case INPUT, so a body made of it counts as fill-in.
const std::string kFeld =
    "<div name=\"Textdiv1\" style=\"top:1cm;\"><INPUT TYPE=TEXT NAME=\"Textfeld1\" value=\"x\" "
    "/></div>";

// The whole fill-in document over a PNG page image, written out by hand.
TEST(Dokumenttext, FillInFormOverAPngPage) {
  // The fill-in form, frame and image lines and the field run on with no line ends between them,
  // up to the closing.
  const std::string erwartet =
      "<!DOCTYPE HTML>\r\n"
      "<html lang=\"de-DE\" xml:lang=\"de-DE\" xmlns=\"http://www.w3.org/1999/xhtml\">\r\n"
      "<HEAD>\r\n"
      "\t<META HTTP-EQUIV=\"CONTENT-TYPE\" CONTENT=\"text/html; charset=windows-1252\">\r\n"
      "\t<TITLE>Antrag</TITLE>\r\n"
      "\t<META NAME=\"GENERATOR\" CONTENT=\"VOZU.EXE\">\r\n"
      "\t<META NAME=\"CHANGEDBY\" CONTENT=\"Bestattungshaus Sonnenschein\">\r\n"
      "\t<META NAME=\"VIEWPORT\" CONTENT=\"width=device-width, initial-scale=1.0\">\r\n"
      "\t<STYLE TYPE=\"text/css\">\r\n"
      "\t\t@page { size: 21cm 29.7cm; margin:  0cm; }\r\n"
      "\t\tP { line-height:100%;margin:0; }\r\n"
      "\t\tP#cour { font-family: Times New Roman; }\r\n"
      "\t\tPRE { font-family: Times New Roman; font-size: 10; line-height: 0.49cm; }\r\n"
      "\t\tDIV { position:absolute; }\r\n"
      "\t\tFORM { margin:0;padding:0;border:0px; }\r\n"
      "\t\tDIV[NAME=\"Textdiv1\"] {border:none !important;background-color:transparent "
      "!important;}\r\n"
      "\t\tINPUT[NAME=\"Textfeld1\"] {border:none !important;background-color:transparent "
      "!important;}\r\n"
      "\t\t::placeholder {color:lightgreen;border:none;}\r\n"
      "\t</STYLE>\r\n"
      "</HEAD>\r\n"
      "<BODY LANG=\"de-DE\" "
      "STYLE=\"min-width:21cm;min-height:29.7cm;border:none;padding:0px;margin:0px;\">\r\n"
      "<PRE STYLE=\"margin:0px;padding:0px;border:none;font-family:Times New "
      "Roman;font-size:10;line-height:0.49cm;\">\r\n"
      "<FORM NAME=\"Formular\" action=\"mailto:amt@stadt.de?subject=Antrag\">"
      "<DIV id=\"Rahmen1\" "
      "STYLE=\"position:relative;width:21cm;height:29.7cm;margin:0px;padding:0px;border:none;"
      "background-color:transparent;\">"
      "<div "
      "style=\"position:absolute;top:0;left:0;width:21cm;height:29.7cm;margin:0px;padding:0px;"
      "border:none;background-color:transparent;\">"
      "<img src=\"../../../../F/Seite1.png\" alt=\"Bild1\" "
      "style=\"position:absolute;margin:0px;padding:0px;border:none;width:21cm;height:29.7cm;\" "
      "title=\"Seite1\" /></div>" +
      kFeld + "</DIV></FORM></PRE></BODY></HTML>";
  // Form1 with a PNG picks ausfuell_skelett and the mailto action.
  EXPECT_EQ(dokumenttext(FormVariante::Form1, werte(), kFeld), erwartet);
}

// Which skeleton and closing a body gets, by the lines that tell them apart.
TEST(Dokumenttext, SkeletonAndClosingByFormNameBodyAndImage) {
  // was labels failure output. Every fragment in enthaelt must occur, none in fehlt may, and ende
  // must be the document's suffix.
  struct Fall {
    const char* was;
    FormVariante variante;
    std::string formname, bild, body;
    std::vector<std::string> enthaelt, fehlt;
    std::string ende;
  };
  // The JPG path fails ist_png, so it shows the branches for a non-PNG image.
  const std::string png = "../../../../F/Seite1.png";
  const std::string jpg = "../../../../F/Seite1.jpg";
  // The start shared by the Temp and text skeletons.
  const std::string alt_kopf =
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n<HTML>\r\n<HEAD>\r\n";
  // The cases cover both text-skeleton image branches and their shared closing. A lower-case
  // "<input" over a JPG gets a form and frame but no mailto or image. The Temp skeleton shows its
  // comment markers, its BACKGROUND attribute and its "</DIV>\r\n" closing. Variant 01 over a PNG
  // lacks the field rules and xml:lang. Variant 01 over a JPG puts the body straight after a bare
  // PRE, yet closes DIV and FORM.
  for (const Fall& f : std::vector<Fall>{
           {"text over a PNG",
            FormVariante::Form1,
            "Antrag",
            png,
            "Zeile 1\r\nZeile 2",
            {alt_kopf,
             "\t<STYLE TYPE=\"text/css\">\r\n\t\t@page { size: 21cm 29.7cm; margin:  0cm; }\r\n",
             "\t\tPRE { font-family: Times New Roman; font-size: 10; line-height: 0.49cm; }\r\n",
             "<BODY LANG=\"de-DE\" STYLE=\"background: url(" + png +
                 ") no-repeat middle center scroll\">\r\n"
                 "<PRE STYLE=\"margin-top:0;margin-bottom:0cm\">\r\n"
                 "<FONT style=\" font-family: Times New Roman; font-size: 10; line-height: "
                 "0.49cm; \">\r\nZeile 1\r\nZeile 2"},
            {"<!--", "<FORM"},
            "Zeile 2</FONT></PRE></BODY></HTML>"},
           {"text without image",
            FormVariante::Form1,
            "Antrag",
            "",
            "Zeile 1",
            {"</HEAD>\r\n<BODY LANG=\"de-DE\">\r\n<PRE>Zeile 1</FONT></PRE></BODY></HTML>"},
            {"url("},
            "Zeile 1</FONT></PRE></BODY></HTML>"},
           // A lower-case input still counts as a fill-in body.
           {"fill-in over a JPG",
            FormVariante::Form1,
            "Antrag",
            jpg,
            "<input x>",
            {"<FORM NAME=\"Formular\"><DIV id=\"Rahmen1\" STYLE=\"position:relative;width:21cm;"
             "height:29.7cm;margin:0px;padding:0px;border:none;background-color:transparent;\">"
             "<input x></DIV></FORM>"},
            {"mailto:", "<img"},
            "<input x></DIV></FORM></PRE></BODY></HTML>"},
           {"Temp form with text",
            FormVariante::Form1,
            "Temp_Antrag",
            png,
            "Text",
            {alt_kopf, "\t<!--\r\n\t\t@page { size: 21cm 29.7cm; margin:  0cm; }\r\n",
             "\t-->\r\n\t</STYLE>\r\n</HEAD>\r\n<BODY LANG=\"de-DE\" BACKGROUND=\"" + png +
                 "\" DIR=\"LTR\" STYLE=\"background: url(" + png +
                 ") no-repeat middle center scroll\">\r\n<PRE "
                 "STYLE=\"margin-top:0;margin-bottom:0\">Text"},
            {"PRE {"},
            "Text</FONT></PRE></BODY></HTML>"},
           // The Temp skeleton has no form: its closing keeps the line break.
           {"Temp form with inputs",
            FormVariante::Form1,
            "Temp_Antrag",
            jpg,
            "<INPUT>",
            {"<BODY LANG=\"de-DE\">\r\n<PRE STYLE=\"margin-top:0;margin-bottom:0\"><INPUT>"},
            {"<FORM"},
            "<INPUT></DIV>\r\n</PRE></BODY></HTML>"},
           {"variant 01 over a PNG",
            FormVariante::Form01,
            "Antrag",
            png,
            kFeld,
            {"<!DOCTYPE HTML>\r\n<HTML LANG=\"de-DE\">\r\n<HEAD>\r\n",
             "\t\tFORM { margin:0;padding:0;border:0px; }\r\n\t</STYLE>\r\n</HEAD>\r\n"
             "<BODY LANG=\"de-DE\" STYLE=\"min-width:21cm;",
             "<FORM NAME=\"Formular\" action=\"mailto:amt@stadt.de?subject=Antrag\"><DIV "
             "id=\"Rahmen1\"",
             "title=\"Seite1\" /></div>" + kFeld},
            {"Textdiv1\"]", "placeholder", "xml:lang"},
            kFeld + "</DIV></FORM></PRE></BODY></HTML>"},
           // Without a PNG variant 01 has neither form nor frame, yet closes both.
           {"variant 01 over a JPG",
            FormVariante::Form01,
            "Antrag",
            jpg,
            kFeld,
            {"</HEAD>\r\n<BODY LANG=\"de-DE\">\r\n<PRE>" + kFeld},
            {"Rahmen1", "<FORM"},
            kFeld + "</DIV></FORM></PRE></BODY></HTML>"},
       }) {
    SkelettWerte w = werte(f.bild);
    // Only the form name and image vary from werte, so each case exercises the Temp test and the
    // PNG test.
    w.formname = f.formname;
    const std::string t = dokumenttext(f.variante, w, f.body);
    for (const auto& teil : f.enthaelt)
      EXPECT_NE(t.find(teil), std::string::npos) << f.was << "\n" << teil << "\n---\n" << t;
    for (const auto& teil : f.fehlt)
      EXPECT_EQ(t.find(teil), std::string::npos) << f.was << ": " << teil;
    // The size check keeps compare from being given a start position below zero when the text is
    // shorter than the expected ending.
    EXPECT_TRUE(t.size() >= f.ende.size() &&
                t.compare(t.size() - f.ende.size(), f.ende.size(), f.ende) == 0)
        << f.was << "\n"
        << t;
  }
}

}  // namespace
}  // namespace docgen::forms
