import com.orvane.vela.vob.VobEntry;
import com.orvane.vela.vob.VobRepository;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.HashMap;
import java.util.Hashtable;
import java.util.List;
import java.util.Map;
import javax.naming.Context;
import javax.naming.NameAlreadyBoundException;
import javax.naming.NameClassPair;
import javax.naming.NameNotFoundException;
import javax.naming.NamingEnumeration;
import javax.naming.NamingException;
import javax.naming.directory.BasicAttribute;
import javax.naming.directory.BasicAttributes;
import javax.naming.directory.DirContext;
import javax.naming.directory.InitialDirContext;

/**
 * The repository classes over the shared throw-away slapd: a context and a namespace of this run's
 * own, made and removed again here through the JDK's LDAP client.
 */
public final class SlapdTest {
  private static final int BIND_FAILURE = 82;

  private static Map<String, String> settings(String envFile) throws Exception {
    Map<String, String> values = new HashMap<>();
    for (String line : Files.readAllLines(Path.of(envFile))) {
      int equals = line.indexOf('=');
      if (equals > 0) values.put(line.substring(0, equals), line.substring(equals + 1));
    }
    return values;
  }

  private static void add(DirContext ldap, String dn, String... attributes) throws NamingException {
    BasicAttributes entry = new BasicAttributes(true);
    for (int i = 0; i + 1 < attributes.length; i += 2) {
      BasicAttribute attribute = (BasicAttribute) entry.get(attributes[i]);
      if (attribute == null) entry.put(attribute = new BasicAttribute(attributes[i]));
      attribute.add(attributes[i + 1]);
    }
    try {
      ldap.createSubcontext(dn, entry).close();
    } catch (NameAlreadyBoundException e) {
      // Another test of the run made it.
    }
  }

  private static void removeTree(DirContext ldap, String dn) throws NamingException {
    try {
      NamingEnumeration<NameClassPair> children = ldap.list(dn);
      while (children.hasMore()) removeTree(ldap, children.next().getName() + "," + dn);
      ldap.destroySubcontext(dn);
    } catch (NameNotFoundException e) {
      // Nothing left.
    }
  }

  public static void main(String[] args) throws Exception {
    Map<String, String> server = settings(System.getenv("SLAPD_ENV_FILE"));
    String host = server.get("SLAPD_HOST");
    int port = Integer.parseInt(server.get("SLAPD_PORT"));
    String rootDn = server.get("SLAPD_ROOT_DN");
    String password = server.get("SLAPD_ROOT_PW");
    String own = "jni" + ProcessHandle.current().pid();
    String context = "cn=" + own + ",dc=Context,dc=Vela,dc=test";
    String namespace = ":" + own;

    Hashtable<String, String> environment = new Hashtable<>();
    environment.put(Context.INITIAL_CONTEXT_FACTORY, "com.sun.jndi.ldap.LdapCtxFactory");
    environment.put(Context.PROVIDER_URL, "ldap://" + host + ":" + port);
    environment.put(Context.SECURITY_PRINCIPAL, rootDn);
    environment.put(Context.SECURITY_CREDENTIALS, password);
    DirContext ldap = new InitialDirContext(environment);
    try {
      add(ldap, "dc=Vela,dc=test", "objectclass", "domain", "dc", "Vela");
      add(ldap, "dc=Context,dc=Vela,dc=test", "objectclass", "domain", "dc", "Context");
      add(ldap, "dc=Namespace,dc=Vela,dc=test", "objectclass", "domain", "dc", "Namespace");
      add(ldap, context, "objectclass", "context", "cn", own, "commonroot", "dc=test",
          "namespace", "ns1", "version", "320");

      try (VobRepository repository =
               VobRepository.openServer(host, port, rootDn, password, context)) {
        Checks.check(repository.store(namespace, VobRepository.FORMAT, "s",
                         "<String format=\"text\"/>", false),
            "a format is stored on the server");
        Checks.check(repository.store(namespace, VobRepository.MAP, "m",
                         "<Map source=\"" + namespace + ":s\" target=\"" + namespace
                             + ":s\" type=\"user\"/>",
                         false),
            "a map is stored on the server");
        List<VobEntry> entries = repository.list(namespace);
        Checks.check(entries.equals(List.of(new VobEntry(VobRepository.FORMAT, "s"),
                         new VobEntry(VobRepository.MAP, "m"))),
            "the server lists them: " + entries);
        Checks.check(repository.read(namespace, VobRepository.FORMAT, "s").contains("\"text\""),
            "the format is read back");
        Checks.check(repository.validateFormat(namespace, "s").length == 0, "the format is valid");
        Checks.check(repository.validateMap(namespace, "m").length == 0, "the map is valid");
        Checks.check(repository.validateCondition(namespace, "s", "\"x\"").length == 1,
            "a condition that is no boolean");
        Checks.check(repository.delete(namespace, VobRepository.MAP, "m"), "the map is deleted");
        Checks.check(repository.list(namespace, VobRepository.MAP).length == 0, "no map is left");
      }
      Checks.refused("a wrong password", BIND_FAILURE,
          () -> VobRepository.openServer(host, port, rootDn, password + "x", context));
    } finally {
      removeTree(ldap, "cn=" + own + ",dc=Namespace,dc=Vela,dc=test");
      removeTree(ldap, context);
      ldap.close();
    }
    Checks.finish("vobjni slapd done");
  }
}
