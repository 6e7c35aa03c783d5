/*
 * Checks the quoting of single words and then whole conversions, from configuration text through
 * the loader to binkd's text and warnings. made does the loading and converting for the table
 * tests, which put a common set of node lines in front of their own. Results are compared in full,
 * so the order of the lines and the exact set of warnings are part of what is tested. The last
 * test uses sparse configurations to show what is left out and which omissions are reported.
 */
#include "tools/lantern2binkd/binkd_config.h"

#include <gtest/gtest.h>

#include "config/testing.h"

namespace lantern {
namespace {

TEST(BinkdWordTest, ReadsBackAsTheValue) {
    // Blanks lead to quotes and the four special characters to a backslash; the row with say "hi"
    // needs both. In %HOME% each sign is escaped, so binkd does not take it for a variable. The
    // byte \xfc passes through unchanged.
    const struct {
        std::string_view value;
        std::string_view word;
    } cases[] = {
        {"plain", "plain"},
        {"Jane Doe", "\"Jane Doe\""},
        {"tab\there", "\"tab\there\""},
        {"", "\"\""},
        {"a\\b", "a\\\\b"},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"#1", "\\#1"},
        {"100%", "100\\%"},
        {"%HOME%", "\\%HOME\\%"},
        {"M\xfcnchen", "M\xfcnchen"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(binkdWord(c.value), c.word) << c.value;
    }
}

// The directories every node below names.
platform::MemoryFileSystem nodeDirectories() {
    platform::MemoryFileSystem fs;
    for (const char* directory :
         {"c:\\in\\", "c:\\in\\secure\\", "c:\\tmp\\", "c:\\out\\", "c:\\out.bound\\"}) {
        fs.directories.insert(directory);
    }
    return fs;
}

// The matching output is split in two below, because domain and address lines come between the
// node's lines and the inbounds. The inbound and the protected inbound swap their order there.
const std::string nodeLines =
    "name My BBS\nsysop Jane Doe\nlocation Springfield\n"
    "inbound c:\\in\\\nprotinbound c:\\in\\secure\\\ntempinbound c:\\tmp\\\noutbound c:\\out\\\n";

const std::string nodeOutput =
    "sysname \"My BBS\"\nsysop \"Jane Doe\"\nlocation Springfield\nnodeinfo TCP,BINKP\n";

const std::string inboundOutput = "inbound /in/secure\ninbound-nonsecure /in\ntemp-inbound /tmp\n";

// text goes after a message base statement that the cases have in common, so they need not repeat
// it.
BinkdConfig made(const std::string& text, LinkHosts hosts = LinkHosts::none) {
    platform::MemoryFileSystem fs = nodeDirectories();
    const testing::Loaded loaded = testing::loadText("msgbasedir passthrough\n" + text, fs);
    // Loading must be silent, or a mistake in a test's own configuration could pass for a result
    // of the conversion.
    EXPECT_EQ(loaded.messages, "");
    // This expectation does not stop the test, so a configuration that failed to load yields an
    // empty result, to be compared, instead of being dereferenced.
    return loaded.config ? makeBinkdConfig(*loaded.config, hosts) : BinkdConfig{};
}

TEST(BinkdConfigTest, DomainsAndAddresses) {
    // The first domain takes /out and its zone from its first address. A second address in the
    // same domain, even a point such as 2:9999/10.1, adds an address line but no domain line. In
    // the last row FidoNet keeps zone 1 although 2:3/4 follows in zone 2.
    const struct {
        std::string addresses;
        std::string lines;
    } cases[] = {
        {"address 2:9999/10\n", "domain fidonet /out 2\naddress 2:9999/10.0@fidonet\n"},
        {"address 2:9999/10\naddress 2:9999/10.1\naddress 21:9/10@fsxnet\n",
         "domain fidonet /out 2\ndomain fsxnet /fsxnet 21\naddress 2:9999/10.0@fidonet\n"
         "address 2:9999/10.1@fidonet\naddress 21:9/10.0@fsxnet\n"},
        // One domain whatever its case, spelled as first written; a '.' of a domain's name is
        // not taken in the name of its folder.
        {"address 1:2/3@FidoNet\naddress 2:3/4@fidonet\naddress 3:4/5@fido.org\n",
         "domain FidoNet /out 1\ndomain fido.org /fido_org 3\naddress 1:2/3.0@FidoNet\n"
         "address 2:3/4.0@FidoNet\naddress 3:4/5.0@fido.org\n"},
    };
    for (const auto& c : cases) {
        const BinkdConfig binkd = made(nodeLines + c.addresses);
        EXPECT_EQ(binkd.text, nodeOutput + c.lines + inboundOutput) << c.addresses;
        EXPECT_TRUE(binkd.warnings.empty()) << c.addresses;
    }
}

TEST(BinkdConfigTest, Links) {
    // Two domains, so a link's domain can come from either address: ouraka 21:9/10 puts the link
    // in fsxnet, although its own address names no domain.
    const std::string node = nodeLines + "address 2:9999/10\naddress 21:9/10@fsxnet\n";
    const struct {
        std::string link;
        LinkHosts hosts;
        std::string nodeLine;  // empty: none
        std::string warning;
    } cases[] = {
        {"link Hub\naka 2:9999/1\npassword hubpass\n", LinkHosts::none,
         "node 2:9999/1.0@fidonet - hubpass", ""},
        {"link Hub\naka 2:9999/1\npassword hubpass\n", LinkHosts::lookedUp,
         "node 2:9999/1.0@fidonet * hubpass", ""},
        {"link Hub\naka 2:9999/1\npassword general\nsessionpwd session\n", LinkHosts::none,
         "node 2:9999/1.0@fidonet - session", ""},
        {"link Hub\naka 2:9999/1\npktpwd packets\n", LinkHosts::none, "node 2:9999/1.0@fidonet - -",
         ""},
        {"link Hub\naka 2:9999/1\npassword\n", LinkHosts::none, "node 2:9999/1.0@fidonet - -", ""},
        {"link Hub\naka 2:9999/1\npassword a b#%\"\\\n", LinkHosts::none,
         "node 2:9999/1.0@fidonet - \"a b\\#\\%\\\"\\\\\"", ""},
        {"link Point\naka 2:9999/1.5\n", LinkHosts::none, "node 2:9999/1.5@fidonet - -", ""},
        {"link Hub\naka 2:9999/1\nechomailflavour hold\n", LinkHosts::none,
         "node 2:9999/1.0@fidonet - - h", ""},
        {"link Hub\naka 2:9999/1\nechomailflavour crash\n", LinkHosts::none,
         "node 2:9999/1.0@fidonet - - c", ""},
        {"link Hub\naka 2:9999/1\nechomailflavour direct\n", LinkHosts::none,
         "node 2:9999/1.0@fidonet - - d", ""},
        {"link Hub\naka 2:9999/1\nechomailflavour immediate\n", LinkHosts::none,
         "node 2:9999/1.0@fidonet - - i", ""},
        {"link Hub\naka 2:9999/1\nechomailflavour normal\n", LinkHosts::none,
         "node 2:9999/1.0@fidonet - -", ""},
        // The domain of the link's own address, else of our address towards it.
        {"link FSX\naka 21:9/1\nouraka 21:9/10\n", LinkHosts::none, "node 21:9/1.0@fsxnet - -", ""},
        {"link FSX\naka 21:9/1@FSXNet\n", LinkHosts::none, "node 21:9/1.0@fsxnet - -", ""},
        {"link Odd\naka 21:9/1@other\n", LinkHosts::none, "node 21:9/1.0@other - -", ""},
        {"link Hub\naka 2:9999/1\npassword a,b\n", LinkHosts::none, "",
         "lantern2binkd: link Hub: binkd splits a password at its commas: no node line for a "
         "password holding one\n"},
        {"link Hub\naka 2:9999/1\npassword ok\nsessionpwd -\n", LinkHosts::none, "",
         "lantern2binkd: link Hub: binkd reads the password - as no password: no node line\n"},
        {"link Zoneless\naka 9999/1\n", LinkHosts::none, "",
         "lantern2binkd: link Zoneless: its address has no zone, which binkd needs: no node "
         "line\n"},
    };
    for (const auto& c : cases) {
        const BinkdConfig binkd = made(node + c.link, c.hosts);
        // The same for each link: a link adds at most one line at the end, and a refused one
        // leaves the rest of the text untouched.
        const std::string before = nodeOutput +
                                   "domain fidonet /out 2\ndomain fsxnet /fsxnet 21\n"
                                   "address 2:9999/10.0@fidonet\naddress 21:9/10.0@fsxnet\n" +
                                   inboundOutput;
        EXPECT_EQ(binkd.text, before + (c.nodeLine.empty() ? "" : c.nodeLine + '\n')) << c.link;
        // Compared as a whole list, so a link that converts must produce no warning and a refused
        // one exactly one.
        EXPECT_EQ(binkd.warnings, c.warning.empty() ? std::vector<std::string>{}
                                                    : std::vector<std::string>{c.warning})
            << c.link;
    }
}

TEST(BinkdConfigTest, WhatTheConfigurationLacks) {
    const struct {
        std::string config;
        std::string text;
        std::vector<std::string> warnings;
    } cases[] = {
        {"address 1:2/3\n",
         "nodeinfo TCP,BINKP\naddress 1:2/3.0@fidonet\n",
         {"lantern2binkd: the configuration has no name: no sysname line, which binkd needs\n",
          "lantern2binkd: the configuration has no sysop: no sysop line, which binkd needs\n",
          "lantern2binkd: the configuration has no location: no location line, which binkd "
          "needs\n",
          "lantern2binkd: the configuration has no outbound: no domain lines\n"}},
        // One inbound takes every session's mail.
        {"name n\nsysop s\nlocation l\ninbound c:\\in\\\n",
         "sysname n\nsysop s\nlocation l\nnodeinfo TCP,BINKP\ninbound /in\n"
         "inbound-nonsecure /in\n",
         {}},
        {"name n\nsysop s\nlocation l\noutbound c:\\out.bound\\\naddress 1:2/3\n",
         "sysname n\nsysop s\nlocation l\nnodeinfo TCP,BINKP\naddress 1:2/3.0@fidonet\n",
         {"lantern2binkd: outbound /out.bound: binkd takes no '.' in the outbound's last folder "
          "name: no domain lines\n"}},
    };
    for (const auto& c : cases) {
        const BinkdConfig binkd = made(c.config);
        EXPECT_EQ(binkd.text, c.text) << c.config;
        // The warnings are expected in the order in which the parts are written: name, sysop,
        // location, then outbound.
        EXPECT_EQ(binkd.warnings, c.warnings) << c.config;
    }
}

}  // namespace
}  // namespace lantern
