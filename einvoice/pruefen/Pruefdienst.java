// The warm schematron runner of the invoice check: one Java start per session.
//
// Reads one request per line on standard input (UTF-8, tab-separated):
//   xml-file <TAB> stylesheet-1 <TAB> stylesheet-2 ...
// runs each compiled schematron stylesheet (XSLT producing SVRL) on the
// document, and answers on standard output, one line per finding:
//   MSG <TAB> n <TAB> flag <TAB> role <TAB> id <TAB> location <TAB> text
// (n: the stylesheet's place in the request, from 1), a stylesheet that stops
// with a run-time error (an amount that is no number) as
//   ERR <TAB> n <TAB> code: description
// a stylesheet or document that cannot be loaded at all as
//   KAPUTT <TAB> reason
// and ends every answer with the line ENDE. Stylesheets are compiled once and
// kept for the following requests. The document is parsed without loading
// external entities or DTDs.
import java.io.BufferedReader;
import java.io.File;
import java.io.InputStreamReader;
import java.io.OutputStreamWriter;
import java.io.PrintWriter;
import java.nio.charset.StandardCharsets;
import java.util.HashMap;
import java.util.Map;
import javax.xml.parsers.SAXParserFactory;
import javax.xml.transform.ErrorListener;
import javax.xml.transform.TransformerException;
import javax.xml.transform.sax.SAXSource;
import javax.xml.transform.stream.StreamSource;
import net.sf.saxon.s9api.DocumentBuilder;
import net.sf.saxon.s9api.MessageListener;
import net.sf.saxon.s9api.Processor;
import net.sf.saxon.s9api.QName;
import net.sf.saxon.s9api.SaxonApiException;
import net.sf.saxon.s9api.XPathCompiler;
import net.sf.saxon.s9api.XPathExecutable;
import net.sf.saxon.s9api.XPathSelector;
import net.sf.saxon.s9api.XdmDestination;
import net.sf.saxon.s9api.XdmItem;
import net.sf.saxon.s9api.XdmNode;
import net.sf.saxon.s9api.XsltExecutable;
import net.sf.saxon.s9api.XsltTransformer;
import org.xml.sax.InputSource;
import org.xml.sax.XMLReader;

public final class Pruefdienst {
  // Run-time errors are answered as ERR lines; Saxon's own report of them would
  // only clutter the caller's standard error.
  private static final ErrorListener STILL = new ErrorListener() {
    public void warning(TransformerException e) {}
    public void error(TransformerException e) {}
    public void fatalError(TransformerException e) {}
  };
  private final Processor processor = new Processor(false);
  private final Map<String, XsltExecutable> stylesheets = new HashMap<>();
  private final XPathExecutable befunde;
  private final XPathExecutable text;

  private Pruefdienst() throws SaxonApiException {
    XPathCompiler xpath = processor.newXPathCompiler();
    xpath.declareNamespace("svrl", "http://purl.oclc.org/dsdl/svrl");
    befunde = xpath.compile("//(svrl:failed-assert | svrl:successful-report)");
    text = xpath.compile("normalize-space(string-join(svrl:text, ' '))");
  }

  private static String feld(String s) {
    return s.replaceAll("[\\t\\r\\n]+", " ");
  }

  private static String attribut(XdmNode n, String name) {
    String v = n.getAttributeValue(new QName(name));
    return v == null ? "" : feld(v);
  }

  private XsltExecutable stylesheet(String pfad) throws SaxonApiException {
    XsltExecutable x = stylesheets.get(pfad);
    if (x == null) {
      x = processor.newXsltCompiler().compile(new StreamSource(new File(pfad)));
      stylesheets.put(pfad, x);
    }
    return x;
  }

  private XdmNode dokument(String pfad) throws Exception {
    SAXParserFactory f = SAXParserFactory.newInstance();
    f.setNamespaceAware(true);
    f.setFeature("http://xml.org/sax/features/external-general-entities", false);
    f.setFeature("http://xml.org/sax/features/external-parameter-entities", false);
    f.setFeature("http://apache.org/xml/features/nonvalidating/load-external-dtd", false);
    XMLReader leser = f.newSAXParser().getXMLReader();
    InputSource quelle = new InputSource(new File(pfad).toURI().toString());
    DocumentBuilder b = processor.newDocumentBuilder();
    return b.build(new SAXSource(leser, quelle));
  }

  private void antworte(String[] auftrag, PrintWriter aus) {
    XdmNode doc;
    try {
      doc = dokument(auftrag[0]);
    } catch (Exception e) {
      aus.println("KAPUTT\t" + feld(String.valueOf(e.getMessage())));
      return;
    }
    for (int i = 1; i < auftrag.length; ++i) {
      XsltTransformer t;
      try {
        t = stylesheet(auftrag[i]).load();
      } catch (SaxonApiException e) {
        aus.println("KAPUTT\t" + auftrag[i] + ": " + feld(String.valueOf(e.getMessage())));
        return;
      }
      MessageListener still = (inhalt, beenden, ort) -> {};
      t.setMessageListener(still);
      t.setErrorListener(STILL);
      XdmDestination svrl = new XdmDestination();
      try {
        t.setInitialContextNode(doc);
        t.setDestination(svrl);
        t.transform();
      } catch (SaxonApiException e) {
        QName code = e.getErrorCode();
        String c = code == null ? "" : code.getLocalName() + ": ";
        aus.println("ERR\t" + i + "\t" + feld(c + e.getMessage()));
        continue;
      }
      try {
        XPathSelector s = befunde.load();
        s.setContextItem(svrl.getXdmNode());
        for (XdmItem item : s) {
          XdmNode n = (XdmNode) item;
          XPathSelector tx = text.load();
          tx.setContextItem(n);
          aus.println("MSG\t" + i + "\t" + attribut(n, "flag") + "\t" + attribut(n, "role") + "\t"
              + attribut(n, "id") + "\t" + attribut(n, "location") + "\t"
              + feld(tx.evaluateSingle().getStringValue()));
        }
      } catch (SaxonApiException e) {
        aus.println("KAPUTT\t" + feld(String.valueOf(e.getMessage())));
        return;
      }
    }
  }

  public static void main(String[] args) throws Exception {
    Pruefdienst dienst = new Pruefdienst();
    BufferedReader ein =
        new BufferedReader(new InputStreamReader(System.in, StandardCharsets.UTF_8));
    PrintWriter aus =
        new PrintWriter(new OutputStreamWriter(System.out, StandardCharsets.UTF_8), false);
    aus.println("BEREIT");
    aus.flush();
    String zeile;
    while ((zeile = ein.readLine()) != null) {
      if (zeile.isEmpty()) continue;
      try {
        dienst.antworte(zeile.split("\t"), aus);
      } catch (RuntimeException e) {
        aus.println("KAPUTT\t" + feld(String.valueOf(e)));
      }
      aus.println("ENDE");
      aus.flush();
    }
  }
}
