import com.orvane.vela.zem.ZemException;
import com.orvane.vela.zemspi.ZemSpi;

/**
 * A user's configuration tool over the conversion service classes, built and run with zemjspi.jar
 * alone on its class path: the formats of a namespace of the repository PYLDIR names, then a map
 * that is not there, refused with the helper functions' ZemException.
 */
public final class UserSpi {
  private UserSpi() {}

  public static void main(String[] args) {
    String[] formats = ZemSpi.getFormatList(":ns1");
    if (formats.length != 0) {
      throw new AssertionError("the empty namespace lists " + String.join(" ", formats));
    }
    try {
      ZemSpi.convert(":ns1:noSuchMap", new byte[] {1});
      throw new AssertionError("a map that is not there converted");
    } catch (ZemException refused) {
      System.out.println("java spi done");
    }
  }
}
