// lantern2binkd's output as binkd itself reads it: its dump of the parsed configuration, and a
// session between two nodes on the loopback interface.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>

#include "tests/harness.h"
#include "tests/peer_program.h"

namespace lantern::testing {
namespace {

// dumpSeconds bounds a run that only parses a configuration, and session() also uses it as the
// longest wait for the server to listen. sessionSeconds bounds the whole poll.
constexpr int dumpSeconds = 20;
constexpr int sessionSeconds = 60;

const std::string banner = "lantern2binkd\n------------\n";

// Empty when no binkd is found. dump() and session() dereference the result without a check, so a
// test that calls either must start with SKIP_WITHOUT_BINKD.
std::optional<std::string> binkd() {
    return findProgram("binkd");
}

// A macro and not a function, because GTEST_SKIP returns from the function it stands in: inside a
// helper it would end the helper alone, and the test would go on to dereference an empty optional.
#define SKIP_WITHOUT_BINKD()                                              \
    if (!binkd()) {                                                       \
        GTEST_SKIP() << "binkd is not installed (apt-get install binkd)"; \
    }

// The mask drops the file type and keeps the permission, setuid, setgid and sticky bits, so the
// result compares directly with an octal mode such as 0600. A failed stat is recorded as a test
// failure, and the zeroed struct keeps the returned value defined.
mode_t modeOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

// binkd -d on a configuration: its dump, or its complaint.
PeerRun dump(const Sandbox& sandbox, const std::string& config) {
    return runPeer(*binkd(), {"-d", config}, sandbox.dir(), dumpSeconds);
}

TEST(Lantern2binkdTest, Usage) {
    Sandbox sandbox;
    // -H is an option and not a file name, so the output argument is still lacking and the tool
    // answers with its usage and status 1.
    const ToolRun run = sandbox.run("lantern2binkd", {"-H"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, banner +
                           "\nUsage:\n"
                           "   lantern2binkd [-H] <binkd.conf> [<default.cfg>]\n"
                           "   (you may read config defaults from default.cfg)\n"
                           "   (-H looks the links' hosts up in DNS)\n"
                           "\nExample:\n"
                           "   lantern2binkd /etc/binkd/binkd.conf\n\n");
}

// Checks the result twice: the generated text to the letter, then what binkd makes of it. The
// first catches a changed line, the second a line that looks right but that binkd reads
// differently.
TEST(Lantern2binkdTest, TheExampleNodeAsBinkdReadsIt) {
    SKIP_WITHOUT_BINKD();
    Sandbox sandbox;
    // c:\config is looked up below LANTERN_DRIVE_C, that is, in the examples folder, which is why
    // the expected paths begin with that folder. With -H the node lines carry * as their host; the
    // odd node below runs without it and gets a - there.
    const ToolRun run =
        sandbox.run("lantern2binkd", {"-H", sandbox.path("binkd.conf")},
                    {{"LANTERN", "c:\\config"}, {"LANTERN_DRIVE_C", LANTERN_EXAMPLES}});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    // The file did not exist before the run. It holds the links' passwords, so a new one is open
    // to its owner alone.
    EXPECT_EQ(modeOf(sandbox.path("binkd.conf")), 0600);
    const std::string examples = LANTERN_EXAMPLES;
    // Addresses are written with their point even when it is 0, and the last node line has no
    // flavour. binkd's dump below drops the .0 and fills in f for that flavour, so the two
    // expectations differ on purpose.
    EXPECT_EQ(sandbox.read("binkd.conf"),
              "sysname \"Lantern Example BBS\"\n"
              "sysop \"Jane Doe\"\n"
              "location Springfield\n"
              "nodeinfo TCP,BINKP\n"
              "domain fidonet " +
                  examples +
                  "/out 2\n"
                  "address 2:9999/10.0@fidonet\n"
                  "address 2:9999/10.1@fidonet\n"
                  "address 21:9/10.0@fidonet\n"
                  "inbound " +
                  examples +
                  "/in/secure\n"
                  "inbound-nonsecure " +
                  examples +
                  "/in\n"
                  "node 2:9999/1.0@fidonet * hubpass c\n"
                  "node 2:9999/20.0@fidonet * bobpw h\n"
                  "node 21:9/1.0@fidonet * fsxpw\n");
    const PeerRun parsed = dump(sandbox, sandbox.path("binkd.conf"));
    ASSERT_EQ(parsed.status, 0) << parsed.err;
    for (const std::string& expected : std::vector<std::string>{
             "sysname                  \"Lantern Example BBS\"\n",
             "sysop                    \"Jane Doe\"\n",
             "location                 \"Springfield\"\n", "    fidonet " + examples + "/out 2\n",
             "    2:9999/10@fidonet\n", "    2:9999/10.1@fidonet\n", "    21:9/10@fidonet\n",
             "inbound                  \"" + examples + "/in/secure\"\n",
             "inbound-nonsecure        \"" + examples + "/in\"\n",
             "    2:9999/1@fidonet     * hubpass c - -\n",
             "    2:9999/20@fidonet    * bobpw h - -\n",
             "    21:9/1@fidonet       * fsxpw f - -\n"}) {
        // Searching for each piece leaves the order of the dump and its other settings out of the
        // test. A failure prints the piece and then the whole dump.
        EXPECT_NE(parsed.out.find(expected), std::string::npos) << expected << parsed.out;
    }
}

// Values that need every rule of binkd's word reader, several zones and domains, and points.
const std::string oddNode =
    "msgbasedir passthrough\n"
    "name The \"Odd\"\t#1 \\ 100% %HOME% M\xfcnchen\n"
    "sysop\t#Jane\tDoe\n"
    "location \\\\server\\share\n"
    "address 2:5020/1.7\n"
    "address 21:1/100@fsxnet\n"
    "address 2:5020/2\n"
    "inbound c:\\in bound\\\n"
    "protinbound c:\\sec#ure%\\\n"
    "tempinbound c:\\tmp\"q\\\n"
    "outbound c:\\out\\\n"
    "link Quoted Link\naka 2:5020/3\nsessionpwd a\"b\t%c\n"
    "link Point Link\naka 21:1/100.5@fsxnet\npassword\t#x%\\\nechomailflavour direct\n"
    "link Comma Link\naka 2:5020/4\npassword a,b\n"
    "link Dash Link\naka 2:5020/5\npassword -\n";

// The odd characters are checked through binkd's dump and not through the written text, so the
// quoting may change freely as long as binkd gets the same values back.
TEST(Lantern2binkdTest, AnOddNodeReadsBackAsMeant) {
    SKIP_WITHOUT_BINKD();
    Sandbox sandbox;
    for (const char* directory : {"in bound", "sec#ure%", "tmp\"q", "out"}) {
        sandbox.makeDirectory(directory);
    }
    sandbox.write("config", oddNode);
    const std::string dir = sandbox.dir();
    const std::string drive = dir.substr(0, dir.size() - 1);
    const ToolRun run =
        sandbox.run("lantern2binkd", {"binkd.conf"},
                    {{"LANTERN", sandbox.path("config")}, {"LANTERN_DRIVE_C", drive}});
    // A link whose password cannot be expressed is left out with a message on standard error, yet
    // the run still counts as a success. Both messages are compared in full and in the order of
    // the links.
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err,
              "lantern2binkd: link Comma Link: binkd splits a password at its commas: no node "
              "line for a password holding one\n"
              "lantern2binkd: link Dash Link: binkd reads the password - as no password: no "
              "node line\n");
    const PeerRun parsed = dump(sandbox, "binkd.conf");
    ASSERT_EQ(parsed.status, 0) << parsed.err << sandbox.read("binkd.conf");
    // The main domain, fidonet, uses the configured outbound, while fsxnet gets a folder named
    // after itself beside it, with its own zone, 21. An address without a domain reads back as
    // fidonet. The flavour direct of Point Link shows as d, the default of Quoted Link as f.
    for (const std::string& expected : std::vector<std::string>{
             "sysname                  \"The \"Odd\"\t#1 \\ 100% %HOME% M\xfcnchen\"\n",
             "sysop                    \"#Jane\tDoe\"\n",
             "location                 \"\\\\server\\share\"\n",
             "    fidonet " + dir + "out 2\n",
             "    fsxnet " + dir + "fsxnet 21\n",
             "    2:5020/1.7@fidonet\n",
             "    21:1/100@fsxnet\n",
             "    2:5020/2@fidonet\n",
             "inbound                  \"" + dir + "sec#ure%\"\n",
             "inbound-nonsecure        \"" + dir + "in bound\"\n",
             "temp-inbound             \"" + dir + "tmp\"q\"\n",
             "    2:5020/3@fidonet     - a\"b\t%c f - -\n",
             "    21:1/100.5@fsxnet    - #x%\\ d - -\n",
         }) {
        EXPECT_NE(parsed.out.find(expected), std::string::npos) << expected << parsed.out;
    }
    // The two links reported above must not appear at all, not even with an empty password. None
    // of the other addresses contains these strings, so a plain search is enough.
    EXPECT_EQ(parsed.out.find("2:5020/4"), std::string::npos);
    EXPECT_EQ(parsed.out.find("2:5020/5"), std::string::npos);
}

// Three runs over one path: an existing file keeps 0644 and then 0640, and only a file created by
// the tool gets 0600. binkd itself is not needed, so nothing is skipped here.
TEST(Lantern2binkdTest, AnOutputOthersCanReadKeepsItsModeWithAWarning) {
    Sandbox sandbox;
    sandbox.write("config", "msgbasedir passthrough\naddress 1:2/3\n");
    sandbox.write("binkd.conf", "old\n");
    // Set explicitly, so that the umask of whoever runs the tests has no say in the starting mode.
    ASSERT_EQ(::chmod(sandbox.path("binkd.conf").c_str(), 0644), 0);
    const ToolRun run =
        sandbox.run("lantern2binkd", {"binkd.conf"}, {{"LANTERN", sandbox.path("config")}});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(modeOf(sandbox.path("binkd.conf")), 0644);
    // The message comes even though this configuration names no link and so sets no password.
    EXPECT_NE(run.err.find("lantern2binkd: binkd.conf holds passwords and can be read by its "
                           "group or others (mode 0644)\n"),
              std::string::npos)
        << run.err;
    // From here on the configuration is also passed as the defaults file, so the mode is checked
    // on that path through the tool as well.
    ASSERT_EQ(::chmod(sandbox.path("binkd.conf").c_str(), 0640), 0);
    EXPECT_EQ(
        sandbox
            .run("lantern2binkd", {"binkd.conf", "config"}, {{"LANTERN", sandbox.path("config")}})
            .status,
        0);
    EXPECT_EQ(modeOf(sandbox.path("binkd.conf")), 0640);
    // With the old file gone there is no mode to keep, and the tool chooses its own.
    std::filesystem::remove(sandbox.path("binkd.conf"));
    ASSERT_EQ(
        sandbox
            .run("lantern2binkd", {"binkd.conf", "config"}, {{"LANTERN", sandbox.path("config")}})
            .status,
        0);
    EXPECT_EQ(modeOf(sandbox.path("binkd.conf")), 0600);
}

// One node of the session: its own folder, mapped as drive c:, with its lantern configuration
// naming the other as its link.
struct SessionNode {
    // Relative to the sandbox. The node's config, generated binkd.conf and four mail folders all
    // lie below it.
    std::string folder;
    std::string address;
    std::string linkAddress;
    // The password this node's configuration gives for its link. The session is accepted only when
    // both nodes name the same one.
    std::string password;
};

// Returns void because ASSERT needs that. A failed ASSERT marks the test as failed but ends this
// function alone, so session() still goes on.
void prepareNode(const Sandbox& sandbox, const SessionNode& node) {
    for (const char* directory : {"in", "secure", "out", "tmp"}) {
        sandbox.makeDirectory(node.folder + "/" + directory);
    }
    sandbox.write(node.folder + "/config",
                  "msgbasedir passthrough\nname Node " + node.address +
                      "\nsysop Sysop\nlocation Loopback\naddress " + node.address +
                      "\ninbound c:\\in\\\nprotinbound c:\\secure\\\noutbound c:\\out\\\n"
                      "tempinbound c:\\tmp\\\nlink The Other\naka " +
                      node.linkAddress + "\nsessionpwd " + node.password + "\n");
    // Both nodes use the same DOS paths. The drive mapping, different for each run, is what keeps
    // c:\in of the server apart from c:\in of the caller.
    const ToolRun run =
        sandbox.run("lantern2binkd", {node.folder + "/binkd.conf"},
                    {{"LANTERN", "c:\\config"}, {"LANTERN_DRIVE_C", sandbox.path(node.folder)}});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_EQ(run.err, "");
}

struct Session {
    bool arrived = false;  // the file, in the server's secure inbound
    std::string serverLog;
};

// Serves the first node, has the second poll it once with a file for it in its outbound.
Session session(const std::string& callerPassword) {
    // The sandbox is local to this function, so the result carries the log as text and not as a
    // path.
    Sandbox sandbox;
    // The addresses mirror each other: each node's link is the other node. The server expects
    // "secret" in every session; only the caller's password varies.
    const SessionNode server{"server", "2:1/1", "2:1/2", "secret"};
    const SessionNode caller{"caller", "2:1/2", "2:1/1", callerPassword};
    prepareNode(sandbox, server);
    prepareNode(sandbox, caller);
    // Chosen before the two session files are written, since both need it: the server as its
    // iport, the caller in its node line.
    const int port = freeLoopbackPort();
    // The test's own part: where the server listens, where the caller finds it.
    sandbox.write("server/session.conf", "include " + sandbox.path("server/binkd.conf") +
                                             "\niport " + std::to_string(port) + "\nlog " +
                                             sandbox.path("server/binkd.log") + "\n");
    // This second line for the server's address adds the host and port that the generated one
    // lacks. It names no password, so the one in the included file has to stay in force for the
    // session to be protected.
    sandbox.write("caller/session.conf",
                  "include " + sandbox.path("caller/binkd.conf") +
                      "\nnode 2:1/1@fidonet 127.0.0.1:" + std::to_string(port) + "\nlog " +
                      sandbox.path("caller/binkd.log") + "\n");
    sandbox.write("caller/hello.txt", "Hello over binkp\n");
    // The flow file is named after its receiver, net and node as four hex digits each: 2:1/1 gives
    // 00010001. Its content is the path of the file to send.
    sandbox.write("caller/out/00010001.flo", sandbox.path("caller/hello.txt") + "\n");

    // Held in a local variable, so that it lives through the poll and the checks after it until
    // the function returns.
    const PeerProcess serving(*binkd(), {"-s", "session.conf"}, sandbox.path("server"),
                              sandbox.path("server/console.log"));
    // The caller polls once, so starting it before the server listens could lose the only attempt.
    EXPECT_TRUE(waitForListener(port, dumpSeconds)) << sandbox.read("server/console.log");
    const PeerRun call =
        runPeer(*binkd(), {"-p", "session.conf"}, sandbox.path("caller"), sessionSeconds);
    // 137 is the usual status of a process ended by signal 9, here a poll that outlasted
    // sessionSeconds. Other statuses pass, because the poll with the wrong password takes this
    // path too.
    EXPECT_NE(call.status, 128 + 9) << "the poll did not end";
    EXPECT_TRUE(sandbox.exists("server/binkd.log"));
    const bool arrived = sandbox.exists("server/secure/hello.txt");
    // Whether the file arrived is reported and not judged, as one test wants it and the other does
    // not. In both, a file missing from the secure inbound must not have slipped into the ordinary
    // one.
    if (arrived) {
        EXPECT_EQ(sandbox.read("server/secure/hello.txt"), "Hello over binkp\n");
    } else {
        EXPECT_FALSE(sandbox.exists("server/in/hello.txt"));
    }
    return {arrived, sandbox.read("server/binkd.log")};
}

TEST(Lantern2binkdTest, ASessionBetweenTwoNodesCarriesTheFile) {
    SKIP_WITHOUT_BINKD();
    const Session done = session("secret");
    EXPECT_TRUE(done.arrived) << done.serverLog;
    // Arrival alone would not show that the password counted; the server's log does.
    EXPECT_NE(done.serverLog.find("pwd protected session"), std::string::npos) << done.serverLog;
}

TEST(Lantern2binkdTest, AWrongPasswordCarriesNothing) {
    SKIP_WITHOUT_BINKD();
    const Session done = session("wrong");
    EXPECT_FALSE(done.arrived);
    // A failed connection would leave arrived false as well. This line shows that the caller
    // reached the server and was turned away for its password.
    EXPECT_NE(done.serverLog.find("incorrect password"), std::string::npos) << done.serverLog;
}

}  // namespace
}  // namespace lantern::testing
