// lantern2crashmail's prefs as CrashMail II itself reads them: loaded without a configuration
// error, and real packets tossed into the areas and forwarded to the links.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>

#include "tests/harness.h"
#include "tests/peer_program.h"

namespace lantern::testing {
namespace {

// The limit for each single run of a CrashMail program or of zip.
constexpr int peerSeconds = 30;

const std::string banner = "lantern2crashmail\n------------\n";
// Looked for in addition to status 0, as the sign that the prefs were accepted. It contains the
// version, so a CrashMail with another version number does not match.
const std::string started = "CrashMail II 1.7 started successfully!\n";

std::optional<std::string> crashmail() {
    return findProgram("crashmail");
}

// Needs all three programs: crashmail loads and tosses, crashwrite makes the packets, crashexport
// shows what was read. The tests dereference findProgram's result for them without a further
// check.
#define SKIP_WITHOUT_CRASHMAIL()                                                     \
    if (!crashmail() || !findProgram("crashwrite") || !findProgram("crashexport")) { \
        GTEST_SKIP() << "CrashMail is not installed (apt-get install crashmail)";    \
    }

// The drive c: of a node in the sandbox: its folder, without the final slash.
std::string drive(const Sandbox& sandbox) {
    // /tmp/x/ gives /tmp/x, so that c:\msg maps to /tmp/x/msg without a doubled slash.
    return sandbox.dir().substr(0, sandbox.dir().size() - 1);
}

// Writes crashmail.prefs in the sandbox, where runCrashmail expects it, so it has to run first.
// The configuration may be given as a DOS path, looked up through the drive mapping, or as a path
// of the host. Status and messages are left for the caller to check.
ToolRun generate(const Sandbox& sandbox, const std::string& config = "c:\\config") {
    return sandbox.run("lantern2crashmail", {"crashmail.prefs"},
                       {{"LANTERN", config}, {"LANTERN_DRIVE_C", drive(sandbox)}});
}

// SETTINGS points CrashMail at the generated prefs and not at those of the user running the tests.
// With an empty command it gets no work beyond loading them.
PeerRun runCrashmail(const Sandbox& sandbox, const std::vector<std::string>& command) {
    std::vector<std::string> arguments{"SETTINGS", sandbox.path("crashmail.prefs")};
    arguments.insert(arguments.end(), command.begin(), command.end());
    return runPeer(*crashmail(), arguments, sandbox.dir(), peerSeconds);
}

// Every file of a folder, one after another.
std::string filesOf(const Sandbox& sandbox, const std::string& folder) {
    // The order of directory_iterator is unspecified, so the result is only fit for searching, not
    // for comparing as a whole. An empty folder gives an empty string, while a missing one throws.
    std::string contents;
    for (const auto& entry : std::filesystem::directory_iterator(sandbox.path(folder))) {
        contents += sandbox.read(folder + "/" + entry.path().filename().string());
    }
    return contents;
}

TEST(Lantern2crashmailTest, Usage) {
    Sandbox sandbox;
    const ToolRun run = sandbox.run("lantern2crashmail", {});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, banner +
                           "\nUsage:\n"
                           "   lantern2crashmail <crashmail.prefs> [<default.cfg>]\n"
                           "   (you may read config defaults from default.cfg)\n"
                           "\nExample:\n"
                           "   lantern2crashmail ~/.crashmail/crashmail.prefs\n\n");
}

TEST(Lantern2crashmailTest, TheExampleNodeLoads) {
    SKIP_WITHOUT_CRASHMAIL();
    Sandbox sandbox;
    // A copy, so that CrashMail's log and dupe files stay out of the source tree.
    std::filesystem::copy(LANTERN_EXAMPLES, sandbox.dir(),
                          std::filesystem::copy_options::recursive);
    const ToolRun run = generate(sandbox);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // What CrashMail cannot do as configured is replaced by the nearest thing and reported, and
    // the run still succeeds. The whole output is compared, so an extra message fails the test
    // too.
    EXPECT_EQ(run.err,
              "lantern2crashmail: dupe area dupes: CrashMail keeps duplicates in its bad area: "
              "written as DUPEMODE BAD\n"
              "lantern2crashmail: bad area bad: CrashMail has no Squish base: written as a JAM "
              "base at the same path\n"
              "lantern2crashmail: echo area ger.general: CrashMail has no Squish base: written "
              "as a JAM base at the same path\n"
              "lantern2crashmail: local area local.sysop: CrashMail has no Squish base: "
              "written as a JAM base at the same path\n");
    struct stat status {};
    ASSERT_EQ(::stat(sandbox.path("crashmail.prefs").c_str(), &status), 0);
    // The prefs can hold passwords, so a newly created file must be closed to group and others.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    const PeerRun loaded = runCrashmail(sandbox, {});
    EXPECT_EQ(loaded.status, 0) << loaded.out << loaded.err;
    EXPECT_NE(loaded.out.find(started), std::string::npos) << loaded.out << loaded.err;
}

// Values that need quoting and escapes, several zones and domains, points.
const std::string oddNode =
    "msgbasedir c:\\msg\\\n"
    "sysop Jane \"JD\" D\\oe\n"
    "address 2:5020/1.7\naddress 21:1/100@fsxnet\n"
    "inbound c:\\in bound\\\nlogfiledir c:\\log\\\ndupehistorydir c:\\dupes\\\n"
    "outbound c:\\out\\\n"
    "link Point Link\naka 21:1/100.5@fsxnet\npassword p\"w\\\n"
    "badarea Bad c:\\msg\\bad\"q\\\n"
    "echoarea odd.area c:\\msg\\o;d%\\ -d \"Quote \\\"; 100% \\ M\xfcnchen\" -g q -a 21:1/100 "
    "21:1/100.5\n";

// Loading without an error does not prove that a value survived its quoting. crashexport therefore
// writes the loaded prefs out again in two other formats, and the values are checked there.
TEST(Lantern2crashmailTest, AnOddNodeLoadsAndReadsBackAsMeant) {
    SKIP_WITHOUT_CRASHMAIL();
    Sandbox sandbox;
    for (const char* directory : {"msg", "in bound", "log", "dupes", "out"}) {
        sandbox.makeDirectory(directory);
    }
    sandbox.write("config", oddNode);
    const ToolRun run = generate(sandbox, sandbox.path("config"));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // Unlike the example node, this one has nothing that CrashMail lacks, so no message is
    // expected.
    EXPECT_EQ(run.err, "");
    const PeerRun loaded = runCrashmail(sandbox, {});
    EXPECT_EQ(loaded.status, 0) << loaded.out << sandbox.read("crashmail.prefs");
    EXPECT_NE(loaded.out.find(started), std::string::npos) << loaded.out;

    const std::string dir = sandbox.dir();
    ASSERT_EQ(runPeer(*findProgram("crashexport"),
                      {sandbox.path("crashmail.prefs"), "areas.bbs", "AREASBBS"}, dir, peerSeconds)
                  .status,
              0);
    const std::string areas = sandbox.read("areas.bbs");
    // The sysop's name serves as the default origin and comes back with its quotes and backslash
    // unchanged.
    EXPECT_NE(areas.find("Default origin ! Jane \"JD\" D\\oe\n"), std::string::npos) << areas;
    // The area path has turned into a host path without its final backslash, and ; and % have not
    // cut it short. Only the link follows; 21:1/100, given with -a, is the node's own address for
    // the area and not a link.
    EXPECT_NE(areas.find(dir + "msg/o;d% odd.area 21:1/100.5\n"), std::string::npos) << areas;
    EXPECT_NE(areas.find(dir + "msg/bad\"q BAD \n"), std::string::npos) << areas;
    ASSERT_EQ(runPeer(*findProgram("crashexport"),
                      {sandbox.path("crashmail.prefs"), "golded.cfg", "GOLDED"}, dir, peerSeconds)
                  .status,
              0);
    // The description keeps the backslash that lantern keeps before its quote; GoldED's form
    // turns the quote into a single one.
    const std::string golded = sandbox.read("golded.cfg");
    // After the description come the group q and FTS1 for a base of single message files. The
    // address is the one from -a, written with point 0, where areas.bbs above shows the link.
    EXPECT_NE(golded.find("AREADEF odd.area \"Quote \\'; 100% \\ M\xfcnchen\" q ECHO FTS1 " + dir +
                          "msg/o;d% 21:1/100.0"),
              std::string::npos)
        << golded;
}

// A node 2:1/1 with a hub 2:1/2 (packet password, bundles zipped) and a downlink 2:1/3 (no
// password, packets unpacked), an echo area of each kind the hub feeds and the downlink gets,
// and a netmail area.
const std::string tossingNode =
    "msgbasedir c:\\msg\\\nsysop Jane Doe\naddress 2:1/1\n"
    "inbound c:\\in\\\nprotinbound c:\\secure\\\noutbound c:\\out\\\n"
    "tempinbound c:\\tmp\\\ntempoutbound c:\\pkt\\\nlogfiledir c:\\log\\\n"
    "dupehistorydir c:\\dupes\\\n"
    "pack zip zip -j -q $a $f\nunpack \"unzip -j -o -qq $a -d $p\" 0 504b0304\n"
    "link Hub\naka 2:1/2\npassword general\npktpwd secret\npacker zip\n"
    "link Down\naka 2:1/3\n"
    "netmailarea NetMail c:\\msg\\net\\\n"
    "badarea Bad c:\\msg\\bad\\\n"
    "echoarea msg.echo c:\\msg\\echo\\ 2:1/2 2:1/3\n"
    "echoarea jam.echo c:\\msg\\jam -b Jam 2:1/2\n";

// Each test gets a fresh node: SetUp makes the folders and generates the prefs, the test then puts
// packets into an inbound with writePacket, calls toss() once and looks at the message bases and
// the outbound.
class TossTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test's body from running, so the tests below need no
        // check of their own for CrashMail.
        SKIP_WITHOUT_CRASHMAIL();
        // There is no msg/jam here because a JAM base is not a folder: c:\msg\jam is the common
        // start of file names such as jam.jhr and jam.jdt.
        for (const char* directory : {"in", "secure", "out", "tmp", "pkt", "log", "dupes",
                                      "msg/net", "msg/bad", "msg/echo"}) {
            sandbox_.makeDirectory(directory);
        }
        sandbox_.write("config", tossingNode);
        const ToolRun run = generate(sandbox_, sandbox_.path("config"));
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        ASSERT_EQ(run.err, "");
        sandbox_.write("text.txt", "Hello from the hub\r\n");
    }

    // A packet from the hub (or from) to us, made by crashwrite in folder; an echo message
    // for area, else a netmail to the sysop.
    void writePacket(const std::string& subject, const std::string& password,
                     const std::string& area = "", const std::string& from = "2:1/2",
                     const std::string& folder = "secure") {
        // An empty area makes netmail, addressed to the sysop by name. With an area the message
        // goes to All, and AREA is added at the end. The password is the one put in the packet,
        // which CrashMail compares with the link's when tossing.
        std::vector<std::string> arguments{"DIR",      sandbox_.path(folder),
                                           "FROMNAME", "Bob",
                                           "FROMADDR", from,
                                           "TONAME",   area.empty() ? "Jane Doe" : "All",
                                           "TOADDR",   "2:1/1",
                                           "SUBJECT",  subject,
                                           "TEXT",     sandbox_.path("text.txt"),
                                           "PASSWORD", password};
        if (!area.empty()) {
            arguments.insert(arguments.end(), {"AREA", area});
        }
        // A failure here ends only this helper; the test carries on and tosses without the packet.
        const PeerRun written =
            runPeer(*findProgram("crashwrite"), arguments, sandbox_.dir(), peerSeconds);
        ASSERT_EQ(written.status, 0) << written.out << written.err;
    }

    // The status is left to the caller, as the test with the wrong password judges by the output
    // instead.
    PeerRun toss() { return runCrashmail(sandbox_, {"TOSS"}); }

    Sandbox sandbox_;
};

TEST_F(TossTest, EchoMailLandsInItsAreaAndGoesOnToTheDownlink) {
    writePacket("Msg greetings", "secret", "MSG.ECHO");
    writePacket("Jam greetings", "secret", "JAM.ECHO");
    const PeerRun tossed = toss();
    ASSERT_EQ(tossed.status, 0) << tossed.out << tossed.err;

    const std::string msgArea = filesOf(sandbox_, "msg/echo");
    EXPECT_NE(msgArea.find("Msg greetings"), std::string::npos) << tossed.out;
    EXPECT_NE(msgArea.find("Hello from the hub"), std::string::npos);
    // JAM keeps the subject with the headers in .jhr and the text in .jdt, so each is searched in
    // its own file.
    EXPECT_NE(sandbox_.read("msg/jam.jhr").find("Jam greetings"), std::string::npos);
    EXPECT_NE(sandbox_.read("msg/jam.jdt").find("Hello from the hub"), std::string::npos);

    // Packed for the downlink, which gets the area; the jam area goes to the hub alone.
    const std::string attached = sandbox_.read("out/00010003.flo");
    // 00010003 is the downlink 2:1/3, net and node in hex. The path is cut out of this text below,
    // so the test must stop if there is none.
    ASSERT_FALSE(attached.empty()) << tossed.out;
    // One line of the flow file: ^ (delete once sent) and the packet's path.
    ASSERT_EQ(attached.rfind("^" + sandbox_.dir() + "out/", 0), 0u) << attached;
    // Cuts out the path relative to the sandbox, as read() takes it. With /tmp/s/ as the sandbox,
    // "^/tmp/s/out/a.pkt" and a line end at 17 give start 8 and length 17 - 1 - 7 = 9: out/a.pkt.
    const std::string packet = attached.substr(
        1 + sandbox_.dir().size(), attached.find_first_of("\r\n") - 1 - sandbox_.dir().size());
    const std::string forwarded = sandbox_.read(packet);
    // The downlink has no packer, so its packet is not compressed and the subject can be found in
    // it directly.
    EXPECT_NE(forwarded.find("Msg greetings"), std::string::npos) << attached << packet;
    EXPECT_EQ(forwarded.find("Jam greetings"), std::string::npos);
}

TEST_F(TossTest, NetmailLandsInTheNetmailArea) {
    writePacket("Netmail for Jane", "secret");
    const PeerRun tossed = toss();
    ASSERT_EQ(tossed.status, 0) << tossed.out << tossed.err;
    EXPECT_NE(filesOf(sandbox_, "msg/net").find("Netmail for Jane"), std::string::npos)
        << tossed.out;
}

// "general" is the hub's password for everything but packets, whose own is "secret". The test thus
// also shows that the packet password is the one that reached the prefs.
TEST_F(TossTest, APacketWithAWrongPasswordReachesNoArea) {
    writePacket("Sneaky", "general", "MSG.ECHO");
    const PeerRun tossed = toss();
    EXPECT_NE(tossed.out.find("Wrong password"), std::string::npos) << tossed.out;
    EXPECT_EQ(filesOf(sandbox_, "msg/echo").find("Sneaky"), std::string::npos);
    // The message must not travel on either: no flow file for the downlink, which would get
    // msg.echo.
    EXPECT_FALSE(sandbox_.exists("out/00010003.flo"));
}

TEST_F(TossTest, BundlesComeAndGoThroughThePacker) {
    const std::optional<std::string> zip = findProgram("zip");
    if (!zip || !findProgram("unzip")) {
        GTEST_SKIP() << "zip and unzip are not installed (apt-get install zip unzip)";
    }
    // Lies outside both inbounds, so the loose packet is not tossed itself and can only arrive
    // through the bundle.
    sandbox_.makeDirectory("packets");
    writePacket("Zipped greetings", "secret", "MSG.ECHO", "2:1/2", "packets");
    // -j stores the packet without its folder, and -r takes whatever lies in packets, whose
    // generated name the test does not know. The relative name relies on running in the sandbox's
    // folder. The ending mo0 marks an ArcMail bundle.
    ASSERT_EQ(runPeer(*zip, {"-j", "-q", sandbox_.path("secure/0000ffff.mo0"), "-r", "packets"},
                      sandbox_.dir(), peerSeconds)
                  .status,
              0);
    // The other direction: the downlink has no packet password, so an empty one is right. Its
    // message has to go on to the hub, the area's other link.
    writePacket("For the hub", "", "MSG.ECHO", "2:1/3");
    const PeerRun tossed = toss();
    ASSERT_EQ(tossed.status, 0) << tossed.out << tossed.err;

    const std::string msgArea = filesOf(sandbox_, "msg/echo");
    EXPECT_NE(msgArea.find("Zipped greetings"), std::string::npos) << tossed.out;
    EXPECT_NE(msgArea.find("For the hub"), std::string::npos) << tossed.out;
    // The downlink's message goes to the hub as a zip bundle.
    const std::string attached = sandbox_.read("out/00010002.flo");
    // 00010002 is the hub, 2:1/2. The check for the prefix also guards the cutting below, which
    // counts on it.
    ASSERT_EQ(attached.rfind("^" + sandbox_.dir() + "out/", 0), 0u) << attached << tossed.out;
    const std::string bundle = attached.substr(
        1 + sandbox_.dir().size(), attached.find_first_of("\r\n") - 1 - sandbox_.dir().size());
    // Only zip's signature at the very start is checked, the same four bytes by which the
    // configuration's unpack line knows a zip file.
    EXPECT_EQ(sandbox_.read(bundle).rfind("PK\x03\x04", 0), 0u) << bundle;
}

}  // namespace
}  // namespace lantern::testing
