import com.orvane.vela.vob.VobException;
import com.orvane.vela.vob.VobRepository;

/**
 * A user's Java program over the repository classes, built and run with vobjni.jar alone on its
 * class path: a format stored into the LDIF store it is given and checked through the validation
 * libraries the natives load by name from the install, then a namespace that is not there, refused
 * with the repository's VobException.
 */
public final class UserVob {
  private UserVob() {}

  public static void main(String[] args) {
    try (VobRepository repository =
             VobRepository.openLdif(args[0], "cn=ctx,dc=Context,dc=Vela,dc=test")) {
      repository.store(":user", VobRepository.FORMAT, "f", "<String format=\"text\"/>", false);
      if (repository.validateFormat(":user", "f").length != 0
          || repository.validateCondition(":user", "f", "#source == \"x\"").length != 0) {
        throw new AssertionError("a stored format or a condition over it is invalid");
      }
      try {
        repository.list(":none");
        throw new AssertionError("a namespace that is not there was listed");
      } catch (VobException refused) {
        System.out.println("java repository done");
      }
    }
  }
}
