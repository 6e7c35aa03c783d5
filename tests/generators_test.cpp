// What the generators do alike, run on a node with an area of every kind.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/harness.h"

namespace lantern::testing {
namespace {

// The node and its link, as both generators are given them.
const std::string nodeAndLink =
    "sysop Jane Doe\n"
    "address 2:123/456\n"
    "address 2:123/456.7\n"
    "msgbasedir passthrough\n"
    "link Uplink\n"
    "aka 2:123/1\n"
    "password secret\n";

// The passthrough netmail area, the dupe area and the bad area, alike for both generators.
std::string netpassDupeAndBadAreas(const std::string& dir) {
    // The directory comes with its final slash, so a name is simply joined on: "/tmp/x/" and
    // "dupes" give "/tmp/x/dupes". The dupe area names no message base and the bad area asks for
    // Jam, so the expected lines show both the default base and a chosen one.
    return "netmailarea netpass passthrough\n"
           "dupearea dupes " +
           dir +
           "dupes\n"
           "badarea bad " +
           dir + "bad -b Jam\n";
}

// File names are written as the areas give them.
std::string squishNodeConfig(const Sandbox& sandbox) {
    const std::string dir = sandbox.dir();
    // Mixed-case names such as NetMail and Test.Area are given on purpose: the expected lines have
    // them in lower case. The -r behind the link of plain.msg matters to the CrashMail lines
    // alone, where it turns into the "!" of its EXPORT line.
    return nodeAndLink + "netmailarea NetMail " + dir + "netmail -b Squish\n" +
           netpassDupeAndBadAreas(dir) +
           "echoarea Test.Area c:\\msg\\test -b Squish -d \"Local chat\" -g A -p 30 -$m 500 "
           "2:123/1\n"
           "echoarea pass.through passthrough -g B -d \"Just passing\" -a 2:123/456.7 2:123/1\n"
           "echoarea plain.msg " +
           dir +
           "plain -g 0 2:123/1 -r\n"
           "localarea local.jam " +
           dir + "lj -b Jam -p 0x1F\n";
}

// Areas without an -a option get the first address of the node, with point 0 written out:
// 2:123/456 becomes 2:123/456.0. Options change their spelling, so that "-p 30 -$m 500" becomes
// "-$d30 -$m500", and group 0 of plain.msg is not written. A passthrough area gives its own name
// in place of a path.
std::string squishLines(const Sandbox& sandbox) {
    const std::string dir = sandbox.dir();
    return "NetArea netmail " + dir +
           "netmail -$ -p2:123/456.0\n"
           "NetArea netpass netpass -0 -p2:123/456.0\n"
           "DupeArea dupes " +
           dir +
           "dupes -p2:123/456.0\n"
           "BadArea bad " +
           dir +
           "bad -p2:123/456.0\n"
           "EchoArea test.area c:\\msg\\test -$ -$gA -$d30 -$m500 -p2:123/456.0 "
           "-$n\"Local chat\"\n"
           "EchoArea pass.through pass.through -0 -$gB -p2:123/456.7 -$n\"Just passing\"\n"
           "EchoArea plain.msg " +
           dir +
           "plain -p2:123/456.0\n"
           "LocalArea local.jam " +
           dir + "lj -p2:123/456.0\n";
}

// The Squish area list has no word for a Jam base.
const std::string squishWarnings =
    "lantern2squish: area bad: written as a *.msg area, as a Squish area list cannot express a "
    "Jam base\n"
    "lantern2squish: area local.jam: written as a *.msg area, as a Squish area list cannot "
    "express a Jam base\n";

// Differs from squishNodeConfig() where an areadef line has a column to show it: the netmail area
// has a description, local.jam has group L, and plain.msg uses the second address.
std::string goldedNodeConfig(const Sandbox& sandbox) {
    const std::string dir = sandbox.dir();
    return nodeAndLink + "netmailarea NetMail " + dir + "netmail -b Squish -d \"Private mail\"\n" +
           netpassDupeAndBadAreas(dir) +
           "echoarea Test.Area c:\\msg\\test -b Squish -d \"Local chat\" -g A -p 30 2:123/1\n"
           "echoarea pass.through passthrough -g B 2:123/1\n"
           "echoarea plain.msg " +
           dir +
           "plain -a 2:123/456.7 2:123/1\n"
           "localarea local.jam " +
           dir + "lj -b Jam -g L\n";
}

// Kept apart from the area lines because -a leaves this part out, which GoldedAreasOnly checks.
std::string goldedNodeLines() {
    return "username Jane Doe\n\n"
           "Address 2:123/456.0\n"
           "Address 2:123/456.7\n"
           "\n";
}

// The two passthrough areas, netpass and pass.through, have no line here. An area without a
// description repeats its name in quotes, one without a group gets 0, and one without a base type
// is written as Opus.
std::string goldedAreaLines(const Sandbox& sandbox) {
    const std::string dir = sandbox.dir();
    return "areadef netmail \"Private mail\" 0 net Squish " + dir +
           "netmail 2:123/456.0\n"
           "areadef dupes \"dupes\" 0 local Opus " +
           dir +
           "dupes 2:123/456.0\n"
           "areadef bad \"bad\" 0 local Jam " +
           dir +
           "bad 2:123/456.0\n"
           "areadef test.area \"Local chat\" A echo Squish c:\\msg\\test 2:123/456.0\n"
           "areadef plain.msg \"plain.msg\" 0 echo Opus " +
           dir +
           "plain 2:123/456.7\n"
           "areadef local.jam \"local.jam\" L local Jam " +
           dir + "lj 2:123/456.0\n";
}

std::string goldedLines(const Sandbox& sandbox) {
    return goldedNodeLines() + goldedAreaLines(sandbox);
}

// The mailer's configuration of the node: its addresses and its link.
std::string binkdLines(const Sandbox&) {
    // Areas play no part in this output, so no path is needed and the sandbox goes unused; the
    // parameter is there to fit Generator::lines. The link's 2:123/1 gains both a point and a
    // domain: 2:123/1.0@fidonet.
    return "sysop \"Jane Doe\"\n"
           "nodeinfo TCP,BINKP\n"
           "address 2:123/456.0@fidonet\n"
           "address 2:123/456.7@fidonet\n"
           "node 2:123/1.0@fidonet - secret\n";
}

// These follow from what nodeAndLink leaves out. Tests compare the whole error output, so the
// order of the lines counts as well as their text.
const std::string binkdWarnings =
    "lantern2binkd: the configuration has no name: no sysname line, which binkd needs\n"
    "lantern2binkd: the configuration has no location: no location line, which binkd needs\n"
    "lantern2binkd: the configuration has no outbound: no domain lines\n";

// The Squish areas appear as JAM at the same path, with c:\msg\test rewritten as /msg/test. The
// dupe area shrinks to the DUPEMODE line, netpass is missing, and pass.through has neither a base
// nor a path.
std::string crashmailLines(const Sandbox& sandbox) {
    const std::string dir = sandbox.dir();
    return "SYSOP \"Jane Doe\"\n"
           "DUPEMODE BAD\n"
           "AKA 2:123/456.0\n"
           "AKA 2:123/456.7\n"
           "NODE 2:123/1.0 \"\" \"secret\"\n"
           "AREAFIXINFO \"secret\" \"\" \"\" \"\"\n"
           "NETMAIL \"netmail\" 2:123/456.0 JAM \"" +
           dir +
           "netmail\"\n"
           "AREA \"BAD\" 2:123/456.0 JAM \"" +
           dir +
           "bad\"\n"
           "AREA \"test.area\" 2:123/456.0 JAM \"/msg/test\"\n"
           "EXPORT 2:123/1.0\n"
           "DESCRIPTION \"Local chat\"\n"
           "GROUP A\n"
           "AREA \"pass.through\" 2:123/456.7\n"
           "EXPORT 2:123/1.0\n"
           "DESCRIPTION \"Just passing\"\n"
           "GROUP B\n"
           "AREA \"plain.msg\" 2:123/456.0 MSG \"" +
           dir +
           "plain\"\n"
           "EXPORT !2:123/1.0\n"
           "LOCALAREA \"local.jam\" 2:123/456.0 JAM \"" +
           dir + "lj\"\n";
}

// The areas that already ask for Jam, bad and local.jam, give no warning here, whereas they are
// the ones squishWarnings is about.
const std::string crashmailWarnings =
    "lantern2crashmail: the configuration has no logfiledir: no LOGFILE line, without which "
    "CrashMail does not start\n"
    "lantern2crashmail: dupe area dupes: CrashMail keeps duplicates in its bad area: written as "
    "DUPEMODE BAD\n"
    "lantern2crashmail: netmail area netmail: CrashMail has no Squish base: written as a JAM "
    "base at the same path\n"
    "lantern2crashmail: netmail area netpass: CrashMail keeps no such area without a message "
    "base: left out\n"
    "lantern2crashmail: echo area test.area: CrashMail has no Squish base: written as a JAM "
    "base at the same path\n";

// One generator and what it makes of its node.
struct Generator {
    // Also the first line the tool prints and the start of its own error messages, so generating()
    // and the expected errors are built from it.
    std::string tool;
    std::string output;  // the name its output is given
    // Functions rather than texts, since the paths in them are known only once the test has its
    // sandbox.
    std::string (*nodeConfig)(const Sandbox&);
    std::string (*lines)(const Sandbox&);
    // The complete error output of a run that succeeds; empty when the tool has nothing to report.
    std::string warnings;
    // Options that change what is written but not whether and where: every failing command
    // line is also tried with them in front.
    std::vector<std::string> options;
    // Its output holds passwords: a previous output is the owner's alone, and stays so.
    bool holdsPasswords = false;
};

// GoogleTest prints a parameter through this operator, so a failure names the tool instead of
// dumping the bytes of the struct.
std::ostream& operator<<(std::ostream& stream, const Generator& generator) {
    return stream << generator.tool;
}

// Each test gets a new fixture, hence a new sandbox with the generator's configuration already
// written. A test needs to add only its outputs and defaults before it calls generate().
class GeneratorTest : public ::testing::TestWithParam<Generator> {
  protected:
    // sandbox_ is built before this body runs, so its paths can already go into the configuration.
    GeneratorTest() { sandbox_.write("config", GetParam().nodeConfig(sandbox_)); }

    // The configuration is found through the LANTERN variable. Names in the arguments are relative
    // to the sandbox, which is the tool's current directory.
    ToolRun generate(const std::vector<std::string>& arguments) const {
        return sandbox_.run(GetParam().tool, arguments, {{"LANTERN", sandbox_.path("config")}});
    }

    // The output is named just as on the command line, so "./squish.cfg" keeps its "./". Failing
    // runs print this too, before their own messages.
    std::string generating(const std::string& output) const {
        return GetParam().tool + "\n------------\nGenerating Config-file " + output + "\n";
    }

    std::string lines() const { return GetParam().lines(sandbox_); }

    // A newly written file gets its mode from the umask, often 0644. For tools that write
    // passwords it is narrowed to 0600 first, so that expectTheOwnersAlone() can tell whether the
    // run kept it so.
    void writePreviousOutput(const std::string& contents) const {
        const std::string& output = GetParam().output;
        sandbox_.write(output, contents);
        if (GetParam().holdsPasswords) {
            std::filesystem::permissions(
                sandbox_.path(output),
                std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        }
    }

    // The output of a generator whose output holds passwords is the owner's alone.
    void expectTheOwnersAlone(const std::string& output) const {
        // The whole set of permission bits is compared, so a single extra bit for the group fails.
        // For the other generators nothing is checked.
        if (GetParam().holdsPasswords) {
            EXPECT_EQ(std::filesystem::status(sandbox_.path(output)).permissions(),
                      std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        }
    }

    // The command line as it is and, for a tool with options, with them in front.
    std::vector<std::vector<std::string>> withAndWithoutOptions(
        const std::vector<std::string>& arguments) const {
        const std::vector<std::string>& options = GetParam().options;
        // A tool without options gets one command line, not the same one twice. With options
        // {"-a"}, {"golded.cfg"} gives {"golded.cfg"} and {"-a", "golded.cfg"}.
        if (options.empty()) {
            return {arguments};
        }
        std::vector<std::string> withOptions = options;
        withOptions.insert(withOptions.end(), arguments.begin(), arguments.end());
        return {arguments, withOptions};
    }

    Sandbox sandbox_;
};

// The previous text must be gone, not added to: the output equals the generated lines exactly.
TEST_P(GeneratorTest, WritesEveryAreaInPlaceOfAPreviousOutput) {
    const std::string& output = GetParam().output;
    writePreviousOutput("previous output\n");
    const ToolRun run = generate({output});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, generating(output));
    EXPECT_EQ(run.err, GetParam().warnings);
    EXPECT_EQ(sandbox_.read(output), lines());
    expectTheOwnersAlone(output);
}

TEST_P(GeneratorTest, AppendsTheLinesToACopyOfTheDefaults) {
    const std::string& output = GetParam().output;
    // Chosen to catch a copy that works by lines or through a short buffer: a CR LF ending, a line
    // of 5000 characters, and a last line without a newline. No newline is put in, so the first
    // generated line follows "Pack Zip" directly.
    const std::string defaults =
        "; defaults\r\nOrigin Jane's node\n" + std::string(5000, 'x') + "\nPack Zip";
    sandbox_.write("default.cfg", defaults);
    writePreviousOutput("old contents\n");
    // A third argument must change neither the output nor the messages.
    const ToolRun run = generate({output, "default.cfg", "ignored"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, generating(output));
    EXPECT_EQ(run.err, GetParam().warnings);
    EXPECT_EQ(sandbox_.read(output), defaults + lines());
    EXPECT_EQ(sandbox_.read("default.cfg"), defaults);
    // No new.cfg exists yet, so here the mode comes from the tool itself and not from a file it
    // replaces.
    ASSERT_EQ(generate({"new.cfg", "default.cfg"}).status, 0);
    expectTheOwnersAlone("new.cfg");
}

TEST_P(GeneratorTest, AFaultyConfigurationLeavesTheOutputUntouched) {
    const std::string& output = GetParam().output;
    sandbox_.write("config", "name\n" + GetParam().nodeConfig(sandbox_));
    sandbox_.write(output, "previous\n");
    sandbox_.write("default.cfg", "defaults\n");
    // Both ways of writing are tried, with and without defaults to copy. A tool with options
    // therefore runs four times, one without them twice.
    for (const auto& given :
         {std::vector<std::string>{output}, std::vector<std::string>{output, "default.cfg"}}) {
        for (const auto& arguments : withAndWithoutOptions(given)) {
            const ToolRun run = generate(arguments);
            EXPECT_EQ(run.status, 1);
            // Errors in the configuration go to standard output, after the heading, and end the
            // run with status 1; trouble with files gives 2 in the tests below.
            EXPECT_EQ(run.out, generating(output) +
                                   "Line 1: There is a parameter missing after name!\n"
                                   "Error 1 (line 1): name\n"
                                   "Please correct above error(s) first!\n");
            EXPECT_EQ(sandbox_.read(output), "previous\n");
        }
    }
}

TEST_P(GeneratorTest, MissingDefaultsLeaveTheOutputAsItWas) {
    const std::string& output = GetParam().output;
    sandbox_.write(output, "previous\n");
    const ToolRun run = generate({output, "default.cfg"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, generating(output));
    EXPECT_EQ(run.err, "Orig. file not found!: No such file or directory\n");
    EXPECT_EQ(sandbox_.read(output), "previous\n");

    // With no previous output, a failed run must not leave an empty or partial new.cfg behind.
    const ToolRun fresh = generate({"new.cfg", "default.cfg"});
    EXPECT_EQ(fresh.status, 2);
    EXPECT_FALSE(sandbox_.exists("new.cfg"));
}

// A pipe could hold the run for good, and a device fill the disk.
TEST_P(GeneratorTest, DefaultsThatAreNoRegularFileLeaveTheOutputAsItWas) {
    const std::string& output = GetParam().output;
    sandbox_.makeDirectory("directory");
    // Nobody writes to this pipe, so a tool that opened it for reading in the ordinary way would
    // wait without end, and the harness sets no time limit.
    ASSERT_EQ(::mkfifo(sandbox_.path("pipe").c_str(), 0600), 0);
    sandbox_.write(output, "previous\n");
    // The reasons are the system's texts for EISDIR and EINVAL. The first two names lie in the
    // sandbox, the device is given by its full path.
    const std::pair<std::string, std::string> cases[] = {{"directory", "Is a directory"},
                                                         {"pipe", "Invalid argument"},
                                                         {"/dev/zero", "Invalid argument"}};
    for (const auto& [defaults, reason] : cases) {
        const ToolRun run = generate({output, defaults});
        EXPECT_EQ(run.status, 2) << defaults;
        // A directory given for a file is named as such.
        const std::string named = defaults == "directory"
                                      ? GetParam().tool + ": directory is a directory, not a file\n"
                                      : "";
        EXPECT_EQ(run.err, "Orig. file not found!: " + reason + "\n" + named) << defaults;
        EXPECT_EQ(sandbox_.read(output), "previous\n") << defaults;
    }
}

// The same file is reached by the same name, by another spelling and through a symbolic link, so
// comparing the names as text would not be enough. Emptying the output before noticing would
// destroy the defaults.
TEST_P(GeneratorTest, DefaultsThatAreTheOutputAreLeftUntouched) {
    const std::string& output = GetParam().output;
    sandbox_.write(output, "defaults\n");
    std::filesystem::create_symlink(sandbox_.path(output), sandbox_.path("link.cfg"));
    const std::vector<std::vector<std::string>> cases = {
        {output, output}, {"./" + output, output}, {"link.cfg", output}};
    for (const auto& given : cases) {
        for (const auto& arguments : withAndWithoutOptions(given)) {
            const ToolRun run = generate(arguments);
            EXPECT_EQ(run.status, 2) << arguments[0];
            // Taken from given and not from arguments, whose first element is the option in the
            // second variant.
            EXPECT_EQ(run.out, generating(given[0]));
            EXPECT_EQ(run.err, "Orig. file and dest. file are the same file!\n");
            EXPECT_EQ(sandbox_.read(output), "defaults\n");
        }
    }
}

TEST_P(GeneratorTest, OutputsThatCannotBeWritten) {
    sandbox_.makeDirectory("out");
    // A file inside shows that the directory was neither emptied nor replaced.
    sandbox_.write("out/keep", "kept\n");
    sandbox_.write("default.cfg", "defaults\n");
    const std::string missingFolder = "nowhere/" + GetParam().output;
    const std::string outIsADirectory = GetParam().tool + ": out is a directory, not a file\n";
    // The expected errors hold none of the generator's usual warnings: a run that cannot write its
    // output does not report them. /dev/full can be opened, but writes to it fail for lack of
    // space, which tests a failure later than the opening.
    const struct {
        std::vector<std::string> arguments;
        std::string err;
    } cases[] = {
        {{"out"}, outIsADirectory},
        {{"out", "default.cfg"}, "Can't create dest. file!: Is a directory\n" + outIsADirectory},
        {{missingFolder}, ""},
        {{missingFolder, "default.cfg"}, "Can't create dest. file!: No such file or directory\n"},
        {{"/dev/full"}, ""},
        {{"/dev/full", "default.cfg"}, ""},
    };
    for (const auto& c : cases) {
        const std::string& output = c.arguments[0];
        for (const auto& arguments : withAndWithoutOptions(c.arguments)) {
            const ToolRun run = generate(arguments);
            EXPECT_EQ(run.status, 2) << output;
            EXPECT_EQ(run.out, generating(output) + "Could not write " + output + "\n");
            EXPECT_EQ(run.err, c.err);
        }
    }
    EXPECT_TRUE(std::filesystem::is_directory(sandbox_.path("out")));
    EXPECT_EQ(sandbox_.read("out/keep"), "kept\n");
    EXPECT_FALSE(sandbox_.exists("nowhere"));
    // A tool that put a new file in place of the name could, when run as root, turn the device
    // into a regular file.
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

// Writing a new file and renaming it over the given name would replace the link; the text has to
// arrive in target.cfg instead, with the link still there.
TEST_P(GeneratorTest, ALinkAsOutputIsKeptAndItsFileWritten) {
    const std::string& output = GetParam().output;
    sandbox_.write("target.cfg", "previous\n");
    std::filesystem::create_symlink(sandbox_.path("target.cfg"), sandbox_.path(output));
    std::filesystem::create_symlink("/dev/null", sandbox_.path("null.cfg"));
    const ToolRun run = generate({output});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(sandbox_.path(output)));
    EXPECT_EQ(sandbox_.read("target.cfg"), lines());

    // The same through a link to a device, where there is no content to read back, so the status,
    // the heading and the kinds of both files are checked.
    const ToolRun device = generate({"null.cfg"});
    EXPECT_EQ(device.status, 0);
    EXPECT_EQ(device.out, generating("null.cfg"));
    EXPECT_TRUE(std::filesystem::is_symlink(sandbox_.path("null.cfg")));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

// The last function names each test after its tool, as in
// EveryGenerator/GeneratorTest.OutputsThatCannotBeWritten/lantern2golded. GoogleTest wants these
// names unique and made of letters, digits and underscores, so a tool with a hyphen would need
// another name here. The two generators marked true write the link's password.
INSTANTIATE_TEST_SUITE_P(
    EveryGenerator, GeneratorTest,
    ::testing::Values(
        Generator{
            "lantern2squish", "squish.cfg", squishNodeConfig, squishLines, squishWarnings, {"-t"}},
        Generator{"lantern2golded", "golded.cfg", goldedNodeConfig, goldedLines, "", {"-a"}},
        Generator{"lantern2binkd",
                  "binkd.conf",
                  squishNodeConfig,
                  binkdLines,
                  binkdWarnings,
                  {"-H"},
                  true},
        Generator{"lantern2crashmail",
                  "crashmail.prefs",
                  squishNodeConfig,
                  crashmailLines,
                  crashmailWarnings,
                  {},
                  true}),
    [](const ::testing::TestParamInfo<Generator>& tried) { return tried.param.tool; });

// Stands outside the parameterized tests since it needs the exact output under the option, which
// those do not look at when they add options.
TEST(GoldedAreasOnly, InEitherCase) {
    const Sandbox sandbox;
    sandbox.write("config", goldedNodeConfig(sandbox));
    sandbox.write("default.cfg", "; defaults\n");
    const auto generate = [&](const std::vector<std::string>& arguments) {
        return sandbox.run("lantern2golded", arguments, {{"LANTERN", sandbox.path("config")}});
    };
    // Both spellings write to the same golded.cfg in one sandbox, so the second round also
    // replaces the output of the first.
    for (const char* flag : {"-a", "-A"}) {
        const ToolRun plain = generate({flag, "golded.cfg"});
        EXPECT_EQ(plain.status, 0);
        EXPECT_EQ(plain.out, "lantern2golded\n------------\nGenerating Config-file golded.cfg\n");
        EXPECT_EQ(sandbox.read("golded.cfg"), goldedAreaLines(sandbox));

        // The option must not shift the meaning of the names behind it: the first is still the
        // output, the second the defaults, and the third has no effect.
        const ToolRun copied = generate({flag, "golded.cfg", "default.cfg", "ignored"});
        EXPECT_EQ(copied.status, 0);
        EXPECT_EQ(sandbox.read("golded.cfg"), "; defaults\n" + goldedAreaLines(sandbox));
    }
}

}  // namespace
}  // namespace lantern::testing
