import com.orvane.vela.pyl.VelaThemeInfo;
import com.orvane.vela.pyl.VelaWorkflow;

/** The marshalling of pyljni over synthetic buffers (the probe library of the tests). */
final class ThemeProbe {
  static {
    System.load(System.getProperty("probe"));
  }

  private ThemeProbe() {}

  static native VelaThemeInfo themeInfo(byte[] result, boolean client);

  static native byte[] trailerRecord(Object[] trailers);

  static native byte[] workflowRecord(VelaWorkflow workflow);

  static native byte[] nameField(String text);

  static native String textOf(byte[] utf8);
}
