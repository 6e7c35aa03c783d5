#include "config/links.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "config/testing.h"
#include "config/testing_cases.h"

namespace lantern {
namespace {

// Loads lines after a msgbasedir statement (line 1), in a file system that has the file
// c:\fido\fwd.lst.
testing::Loaded load(const std::string& lines) {
    platform::MemoryFileSystem fs;
    // The file exists but is empty; the "forwardrequestfile" cases need one path that can be found
    // and one that cannot.
    fs.files["c:\\fido\\fwd.lst"] = "";
    return testing::loadText("msgbasedir passthrough\n" + lines, fs);
}

// Lines after the msgbasedir line (line 1), and a check of the last link.
using Case = testing::Case<Link>;

void runCases(const std::vector<Case>& cases) {
    testing::runCases(cases, load, [](const Config& config) {
        // When no link was defined there is nothing for back() to return, so the case gets a null
        // pointer.
        return config.links.empty() ? nullptr : &config.links.back();
    });
}

// The messages of one failing statement on line 3, after "link Bob" on line 2.
std::string failure(int code, const std::string& line, const std::string& message = "") {
    return testing::failedStatement(code, 3, line, message);
}

TEST(LinkStatements, LinkSetsItsDefaults) {
    // The address stands before the link on purpose: ourAka takes its default when the "link" line
    // is read.
    auto loaded = load("address 2:5020/1\nlink Bob\naka 2:5020/10\npassword secret\n");
    EXPECT_EQ(loaded.messages, "");
    ASSERT_EQ(loaded.config->links.size(), 1u);
    const Link& bob = loaded.config->links[0];
    EXPECT_EQ(bob.name, "Bob");
    EXPECT_EQ(bob.handle, "Bob");
    // This is a position in the address table, so 0 means the first address and not a missing one.
    EXPECT_EQ(bob.ourAka, 0u);
    EXPECT_EQ(compareAddresses(bob.hisAka, NetAddress{2, 5020, 10, 0, {}}), 0);
    // The single "password" statement must reach the common password and the six specific ones.
    for (const Text* password : {&bob.defaultPwd, &bob.pktPwd, &bob.ticPwd, &bob.areafixPwd,
                                 &bob.filefixPwd, &bob.bbsPwd, &bob.sessionPwd}) {
        EXPECT_EQ(*password, "secret");
    }
    EXPECT_EQ(bob.areaFix, 1u);
    EXPECT_EQ(bob.fileFix, 1u);
    EXPECT_EQ(bob.frequestFromUplink, 1u);
    EXPECT_EQ(bob.autoAreaCreate, 0u);
    EXPECT_EQ(bob.forwardRequests, 0u);
    EXPECT_EQ(bob.allowEmptyPktPwd, 0);
    EXPECT_EQ(bob.forwardPkts, 0u);
    // Unset differs from off: an unset export or import still gives area links the value 1, while
    // off gives 0.
    EXPECT_EQ(bob.export_, TriState::unset);
    EXPECT_EQ(bob.import_, TriState::unset);
    EXPECT_EQ(bob.mandatory, TriState::unset);
    EXPECT_FALSE(bob.email || bob.linkGrp || bob.accessGrp || bob.optGrp || bob.packer);
}

TEST(LinkStatements, LinkNameAndOwnAddress) {
    // The blanks inside a name stay and the one at its end goes. An address defined after the link
    // leaves ourAka empty. A "link" without a name fails before anything is appended.
    runCases({
        {"link Bob  Smith \n", "",
         [](const Link& l) {
             EXPECT_EQ(l.name, "Bob  Smith");
             EXPECT_EQ(l.handle, "Bob  Smith");
             EXPECT_FALSE(l.ourAka);
         }},
        {"link Bob\naddress 2:5020/1\n", "", [](const Link& l) { EXPECT_FALSE(l.ourAka); }},
        {"link\n",
         std::string("Line 2: There is a name missing after link!\nError 1 (line 2): link\n") +
             testing::correctErrors,
         nullptr},
    });
    // A property belongs to the last link alone, so Ann keeps level 0 when 5 is given after Bob.
    auto two = load("link Ann\nlink Bob\nlevel 5\n");
    ASSERT_EQ(two.config->links.size(), 2u);
    EXPECT_EQ(two.config->links[0].level, 0u);
    EXPECT_EQ(two.config->links[1].level, 5u);
}

TEST(LinkStatements, EveryPropertyNeedsALinkFirst) {
    const char* keywords[] = {"password",
                              "aka",
                              "ouraka",
                              "autoareacreate",
                              "autofilecreate",
                              "forwardrequests",
                              "frequestfromuplink",
                              "forwardpkts",
                              "allowemptypktpwd",
                              "autoareacreatedefaults",
                              "autofilecreatedefaults",
                              "areafix",
                              "filefix",
                              "Pause",
                              "autopause",
                              "remoterobotname",
                              "export",
                              "import",
                              "mandatory",
                              "manual",
                              "optgrp",
                              "level",
                              "arcmailsize",
                              "PktPwd",
                              "ticpwd",
                              "areafixpwd",
                              "filefixpwd",
                              "bbspwd",
                              "sessionpwd",
                              "handle",
                              "email",
                              "forwardrequestfile",
                              "autoareacreatefile",
                              "autofilecreatefile",
                              "accessgrp",
                              "linkgrp"};
    for (const std::string keyword : keywords) {
        // The argument need not suit the keyword, as "level on" shows: the missing link is noticed
        // before the argument is read.
        const std::string line = keyword + " on";
        const std::vector<std::string> passwords = {
            "password", "PktPwd", "ticpwd", "areafixpwd", "filefixpwd", "bbspwd", "sessionpwd"};
        // The search is exact, so the password names must be spelled here as in the list above,
        // "PktPwd" included. For these the echoed line must hide its argument.
        const bool secret =
            std::find(passwords.begin(), passwords.end(), keyword) != passwords.end();
        auto loaded = load(line + "\n");
        EXPECT_EQ(loaded.status, LoadStatus::faulty) << keyword;
        EXPECT_EQ(loaded.messages,
                  "Line 2: You must define a link first before you use " + keyword +
                      "!\nError 1 (line 2): " + (secret ? keyword + " ********" : line) + "\n" +
                      testing::correctErrors);
    }
}

TEST(LinkStatements, PasswordsAreSharedUntilGivenTheirOwn) {
    runCases({
        {"link Bob\npktpwd own\npassword common\n", "",
         [](const Link& l) {
             // "pktpwd" came first, so the later common password finds this field filled and
             // passes it by.
             EXPECT_EQ(l.pktPwd, "own");
             EXPECT_EQ(l.defaultPwd, "common");
             for (const Text* p :
                  {&l.ticPwd, &l.areafixPwd, &l.filefixPwd, &l.bbsPwd, &l.sessionPwd}) {
                 EXPECT_EQ(*p, "common");
             }
         }},
        {"link Bob\npassword common\nsessionpwd own\n", "",
         [](const Link& l) {
             // In the other order the copy is already there, and the specific statement overwrites
             // it.
             EXPECT_EQ(l.sessionPwd, "own");
             for (const Text* p :
                  {&l.defaultPwd, &l.pktPwd, &l.ticPwd, &l.areafixPwd, &l.filefixPwd, &l.bbsPwd}) {
                 EXPECT_EQ(*p, "common");
             }
         }},
        // A second common password finds the six already holding a value.
        {"link Bob\npassword first\npassword second\n", "",
         [](const Link& l) {
             EXPECT_EQ(l.defaultPwd, "second");
             EXPECT_EQ(l.bbsPwd, "first");
         }},
        // The empty password is a value of its own.
        {"link Bob\nticpwd\npassword common\n", "",
         [](const Link& l) {
             EXPECT_EQ(l.ticPwd, "");
             EXPECT_EQ(l.pktPwd, "common");
         }},
        {"link Bob\npassword\n", "",
         [](const Link& l) {
             // A "password" line without an argument is no error: it stores the empty text, which
             // is then copied to the specific passwords.
             EXPECT_EQ(l.defaultPwd, "");
             EXPECT_EQ(l.areafixPwd, "");
         }},
        {"link Bob\npassword 12345678\n", "",
         [](const Link& l) { EXPECT_EQ(l.filefixPwd, "12345678"); }},
        {"link Bob\npassword 123456789\n", failure(1, "password ********"),
         [](const Link& l) {
             // The ninth character makes the statement fail with code 1, yet the first eight are
             // stored and copied on.
             EXPECT_EQ(l.defaultPwd, "12345678");
             EXPECT_EQ(l.pktPwd, "12345678");
         }},
        {"link Bob\nPKTPWD abcdefghij\n", failure(1, "PKTPWD ********"),
         [](const Link& l) { EXPECT_EQ(l.pktPwd, "abcdefgh"); }},
    });
}

TEST(LinkStatements, FailingPasswordStatementsNeverShowThePassword) {
    for (const std::string keyword :
         {"password", "pktpwd", "ticpwd", "areafixpwd", "filefixpwd", "bbspwd", "SessionPwd"}) {
        // The three blanks before the password shrink to one in the hidden form, so the message
        // does not tell how the line was laid out.
        auto loaded = load("link Bob\n" + keyword + "   too-long-secret\n");
        EXPECT_EQ(loaded.messages, failure(1, keyword + " ********"));
        // "too-long" is also the eight-character beginning that gets stored, so this catches a
        // message that shows the shortened password.
        EXPECT_EQ(loaded.messages.find("too-long"), std::string::npos);
    }
}

TEST(LinkStatements, AddressesOfTheLink) {
    runCases({
        {"link Bob\naka 2:5020/10.3@fidonet\n", "",
         [](const Link& l) {
             // compareAddresses ignores the domain, since an address without one equals this one.
             // The domain therefore needs a check of its own.
             EXPECT_EQ(compareAddresses(l.hisAka, NetAddress{2, 5020, 10, 3, {}}), 0);
             EXPECT_EQ(l.hisAka.domain, "fidonet");
         }},
        {"link Bob\naka nonsense\n", "",
         [](const Link& l) { EXPECT_EQ(compareAddresses(l.hisAka, NetAddress{}), 0); }},
        {"link Bob\naka\n", failure(1, "aka"), nullptr},
        {"address 2:5020/1\naddress 2:5020/2@fidonet\nlink Bob\nouraka 2:5020/2@othernet\n", "",
         [](const Link& l) { EXPECT_EQ(l.ourAka, 1u); }},
        {"address 2:5020/1\nlink Bob\nouraka 9:9/9\n",
         "Error 2 (line 4): ouraka 9:9/9\n" + std::string(testing::correctErrors),
         [](const Link& l) { EXPECT_FALSE(l.ourAka); }},
        {"address 2:5020/1\nlink Bob\nouraka\n",
         "Error 2 (line 4): ouraka\n" + std::string(testing::correctErrors),
         [](const Link& l) { EXPECT_FALSE(l.ourAka); }},
    });
}

TEST(LinkStatements, TextsOfTheLink) {
    const std::pair<const char*, Text Link::*> texts[] = {
        {"email", &Link::email},
        {"autoareacreatedefaults", &Link::autoAreaCreateDefaults},
        {"autofilecreatedefaults", &Link::autoFileCreateDefaults},
        {"remoterobotname", &Link::remoteRobotName},
        {"autoareacreatefile", &Link::autoAreaCreateFile},
        {"autofilecreatefile", &Link::autoFileCreateFile},
    };
    // These statements share one behaviour: the text is kept with its inner blanks and without its
    // trailing ones, and a missing text leaves the field empty.
    for (const auto& [keyword, field] : texts) {
        const std::string name = keyword;
        // The captures are written field = field because a lambda cannot portably capture a
        // structured binding by its plain name.
        runCases({
            {"link Bob\n" + name + " a value  \n", "",
             [field = field](const Link& l) { EXPECT_EQ(l.*field, "a value"); }},
            {"link Bob\n" + name + "\n",
             failure(1, name, "Line 3: There is a parameter missing after " + name + "!\n"),
             [field = field](const Link& l) { EXPECT_FALSE(l.*field); }},
        });
    }
    // "handle" and "optgrp" word the missing argument differently from the texts above, so they
    // have cases of their own.
    runCases({
        {"link Bob\nhandle Robert the Sysop\n", "",
         [](const Link& l) {
             // Handle and name begin as the same text; replacing the handle must leave the name
             // alone.
             EXPECT_EQ(l.handle, "Robert the Sysop");
             EXPECT_EQ(l.name, "Bob");
         }},
        {"link Bob\nhandle\n", failure(1, "handle", "Line 3: Parameter missing after handle!\n"),
         [](const Link& l) { EXPECT_EQ(l.handle, "Bob"); }},
        {"link Bob\noptgrp ABC\n", "", [](const Link& l) { EXPECT_EQ(l.optGrp, "ABC"); }},
        {"link Bob\noptgrp\n", failure(1, "optgrp", "Line 3: Parameter missing after optgrp!\n"),
         nullptr},
    });
}

TEST(LinkStatements, FlagsTurnedOnByTheWholeRest) {
    const std::pair<const char*, std::uint32_t Link::*> flags[] = {
        {"autoareacreate", &Link::autoAreaCreate},
        {"autofilecreate", &Link::autoFileCreate},
        {"forwardrequests", &Link::forwardRequests},
    };
    for (const auto& [keyword, field] : flags) {
        const std::string name = keyword;
        // The comparison covers the whole rest and ignores case. In the comment case the line is
        // trimmed before the comment is cut, so "on " keeps its last blank and no longer equals
        // "on".
        runCases({
            {"link Bob\n" + name + " ON\n", "",
             [field = field](const Link& l) { EXPECT_EQ(l.*field, 1u); }},
            {"link Bob\n" + name + " on extra words\n", failure(2, name + " on extra words"),
             [field = field](const Link& l) { EXPECT_EQ(l.*field, 0u); }},
            {"link Bob\n" + name + " on # a comment\n", failure(2, name + " on "), nullptr},
            {"link Bob\n" + name + " off\n", failure(2, name + " off"), nullptr},
            {"link Bob\n" + name + "\n", failure(1, name), nullptr},
        });
    }
}

TEST(LinkStatements, FlagsTurnedOffByTheWholeRest) {
    const std::pair<const char*, std::uint32_t Link::*> flags[] = {
        {"areafix", &Link::areaFix},
        {"filefix", &Link::fileFix},
    };
    for (const auto& [keyword, field] : flags) {
        const std::string name = keyword;
        // These flags start at 1, so a refused "on" shows as an error and not as a changed value.
        runCases({
            {"link Bob\n" + name + " Off\n", "",
             [field = field](const Link& l) { EXPECT_EQ(l.*field, 0u); }},
            {"link Bob\n" + name + " on\n", failure(2, name + " on"),
             [field = field](const Link& l) { EXPECT_EQ(l.*field, 1u); }},
            {"link Bob\n" + name + " off now\n", failure(2, name + " off now"), nullptr},
            {"link Bob\n" + name + "\n", failure(1, name), nullptr},
        });
    }
}

TEST(LinkStatements, FrequestFromUplinkLooksAtItsFirstWord) {
    // Only the first word is looked at, so extra words pass here although they fail for the flags
    // above. The keyword also works in both directions: "off" followed by "ON" ends at 1.
    runCases({
        {"link Bob\nfrequestfromuplink off extra words\n", "",
         [](const Link& l) { EXPECT_EQ(l.frequestFromUplink, 0u); }},
        {"link Bob\nfrequestfromuplink off\nfrequestfromuplink ON\n", "",
         [](const Link& l) { EXPECT_EQ(l.frequestFromUplink, 1u); }},
        {"link Bob\nfrequestfromuplink maybe\n", failure(2, "frequestfromuplink maybe"),
         [](const Link& l) { EXPECT_EQ(l.frequestFromUplink, 1u); }},
        {"link Bob\nfrequestfromuplink\n", failure(1, "frequestfromuplink"), nullptr},
    });
}

TEST(LinkStatements, SecureOrOnSettings) {
    runCases({
        {"link Bob\nforwardpkts secure\nallowemptypktpwd ON\n", "",
         [](const Link& l) {
             // "secure" gives 1 and "on" gives 2. The two cases swap the words between the
             // keywords, so both fields are seen with both values.
             EXPECT_EQ(l.forwardPkts, 1u);
             EXPECT_EQ(l.allowEmptyPktPwd, 2);
         }},
        {"link Bob\nforwardpkts On\nallowemptypktpwd SECURE\n", "",
         [](const Link& l) {
             EXPECT_EQ(l.forwardPkts, 2u);
             EXPECT_EQ(l.allowEmptyPktPwd, 1);
         }},
        {"link Bob\nforwardpkts off\n", failure(2, "forwardpkts off"),
         [](const Link& l) { EXPECT_EQ(l.forwardPkts, 0u); }},
        {"link Bob\nallowemptypktpwd secure # why\n", failure(2, "allowemptypktpwd secure "),
         [](const Link& l) { EXPECT_EQ(l.allowEmptyPktPwd, 0); }},
        {"link Bob\nforwardpkts\n",
         failure(1, "forwardpkts", "Line 3: There are parameters missing after forwardpkts!\n"),
         nullptr},
        {"link Bob\nAllowEmptyPktPwd\n",
         failure(1, "AllowEmptyPktPwd",
                 "Line 3: There are parameters missing after AllowEmptyPktPwd!\n"),
         nullptr},
    });
}

TEST(LinkStatements, PauseAndAutoPause) {
    runCases({
        {"link Bob\npause whatever follows\nautopause 7\n", "",
         [](const Link& l) {
             // "pause" takes no argument and ignores what follows it.
             EXPECT_EQ(l.pause, 1u);
             EXPECT_EQ(l.autoPause, 7);
         }},
        {"link Bob\nautopause 7d\n",
         failure(1, "autopause 7d", "Line 3: Parameter missing after autopause!\n"),
         [](const Link& l) { EXPECT_EQ(l.autoPause, 0); }},
        {"link Bob\nautopause\n",
         failure(1, "autopause", "Line 3: Parameter missing after autopause!\n"), nullptr},
    });
}

TEST(LinkStatements, AreaSettings) {
    runCases({
        {"link Bob\nexport ON\nimport yes\nmandatory off\n", "",
         [](const Link& l) {
             // Only "on" turns such a setting on; another word such as "yes" counts as off without
             // an error.
             EXPECT_EQ(l.export_, TriState::on);
             EXPECT_EQ(l.import_, TriState::off);
             EXPECT_EQ(l.mandatory, TriState::off);
         }},
        {"link Bob\nimport on extra\nmanual on\n", "",
         [](const Link& l) {
             // The whole rest is compared, so "on extra" is off. "manual" sets the same field as
             // "mandatory".
             EXPECT_EQ(l.import_, TriState::off);
             EXPECT_EQ(l.mandatory, TriState::on);
         }},
        {"link Bob\nexport\n", failure(1, "export", "Line 3: Parameter missing after export!\n"),
         [](const Link& l) { EXPECT_EQ(l.export_, TriState::unset); }},
    });
    auto missing = load("link Bob\nexport on\nmanual\n");
    EXPECT_EQ(missing.messages,
              "Line 4: Parameter missing after manual!\n"
              "Error 1 (line 4): manual\n" +
                  std::string(testing::correctErrors));
    EXPECT_EQ(missing.config->links[0].export_, TriState::on);
    EXPECT_EQ(missing.config->links[0].mandatory, TriState::unset);
}

TEST(LinkStatements, Numbers) {
    runCases({
        {"link Bob\nlevel 4294967294\narcmailsize 500\n", "",
         [](const Link& l) {
             // This is the largest number accepted. The next one, 4294967295, would still fit into
             // 32 bits but is refused.
             EXPECT_EQ(l.level, 4294967294u);
             EXPECT_EQ(l.arcmailSize, 500u);
         }},
        {"link Bob\nlevel 4294967295\n",
         failure(1, "level 4294967295",
                 "Line 3: Error in number representation : 4294967295 . !\n"),
         [](const Link& l) { EXPECT_EQ(l.level, 0u); }},
        {"link Bob\nlevel -1\n",
         failure(1, "level -1", "Line 3: Error in number representation : -1 . !\n"), nullptr},
        {"link Bob\narcmailsize 12kb\n",
         failure(1, "arcmailsize 12kb", "Line 3: Error in number representation : 12kb . kb!\n"),
         nullptr},
        {"link Bob\narcmailsize\n",
         failure(1, "arcmailsize", "Line 3: Parameter missing after arcmailsize!\n"), nullptr},
    });
}

TEST(LinkStatements, ForwardRequestFile) {
    // The unquoted path ends at its first blank, so "extra" is dropped. For the quoted path the
    // message shows it without quotes, while the echoed line keeps them. A file that is not found
    // leaves the field empty.
    runCases({
        {"link Bob\nforwardrequestfile c:\\fido\\fwd.lst extra\n", "",
         [](const Link& l) { EXPECT_EQ(l.forwardRequestFile, "c:\\fido\\fwd.lst"); }},
        {"link Bob\nforwardrequestfile \"c:\\fido\\none.lst\"\n",
         failure(2, "forwardrequestfile \"c:\\fido\\none.lst\"",
                 "Line 3: File not found or no permission: c:\\fido\\none.lst!\n"),
         [](const Link& l) { EXPECT_FALSE(l.forwardRequestFile); }},
        {"link Bob\nforwardrequestfile\n",
         failure(1, "forwardrequestfile", "Line 3: Parameter missing after forwardrequestfile!\n"),
         nullptr},
    });
}

TEST(LinkStatements, GroupsRefuseASecondValueOnStandardError) {
    for (const std::string keyword : {"accessgrp", "linkgrp"}) {
        ::testing::internal::CaptureStderr();
        auto loaded =
            load("link Bob\n" + keyword + " A,B\n" + keyword + " C\nlink Ann\n" + keyword + "\n");
        // Fetching the text also ends the capture, which had to start before the load. The
        // statements' own messages arrive here, the "Error" lines in loaded.messages.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Line 4: Duplicate parameter after " +
                                                                keyword +
                                                                "!\n"
                                                                "Line 6: Parameter missing after " +
                                                                keyword + "!\n");
        EXPECT_EQ(loaded.messages, "Error 1 (line 4): " + keyword + " C\nError 1 (line 6): " +
                                       keyword + "\n" + testing::correctErrors);
        // Ann is the last link, so Bob is read by position. The refused "C" must not have replaced
        // his "A,B".
        const Link& bob = loaded.config->links[0];
        EXPECT_EQ(keyword == "accessgrp" ? bob.accessGrp : bob.linkGrp, "A,B");
    }
}

TEST(LinkLookups, FirstLinkInDefinitionOrderWithoutTheDomain) {
    auto loaded = load(
        "link Ann\naka 2:5020/10@fidonet\n"
        "link Bob\naka 2:5020/11\n"
        "link Cid\naka 2:5020/10\n"
        "link Dan\naka 2:5020/12.1\n");
    const Config& c = *loaded.config;
    // Ann and Cid have the same numbers, and Ann is found because she was defined first. The
    // domain in the next text changes nothing.
    EXPECT_EQ(findLink(c, "2:5020/10"), 0u);
    EXPECT_EQ(findLink(c, "2:5020/10@othernet"), 0u);
    // A point of 0 is the same as no point.
    EXPECT_EQ(findLink(c, "2:5020/11.0"), 1u);
    EXPECT_EQ(findLink(c, "2:5020/12.1"), 3u);
    // The point does count when it is not 0: Dan has 12.1, so 12 alone finds nobody.
    EXPECT_EQ(findLink(c, "2:5020/12"), std::nullopt);
    EXPECT_EQ(findLink(c, "2:5020/13"), std::nullopt);
    // A text that cannot be read as an address matches nothing, and so does a good address in an
    // empty record.
    EXPECT_EQ(findLink(c, "not an address"), std::nullopt);
    EXPECT_EQ(findLink(Config{}, "2:5020/10"), std::nullopt);
}

TEST(LinkLookups, FirstOfOurAddresses) {
    auto loaded = load(
        "address 2:5020/1\naddress 2:5020/2@fidonet\naddress 2:5020/1.5\n"
        "address 2:5020/2\naddress nonsense\n");
    const Config& c = *loaded.config;
    // The numbers 2:5020/2 occur in the second and the fourth address; the lower position wins.
    EXPECT_EQ(findOurAka(c, "2:5020/2@othernet"), 1u);
    EXPECT_EQ(findOurAka(c, "2:5020/1.5"), 2u);
    EXPECT_EQ(findOurAka(c, "2:5020/1"), 0u);
    EXPECT_EQ(findOurAka(c, "2:5020/3"), std::nullopt);
    // The word also stands in an "address" line above, but it gives no numbers to search for and
    // so finds nothing.
    EXPECT_EQ(findOurAka(c, "nonsense"), std::nullopt);
}

TEST(LinkLookups, TheLastLinkMayStillChangeItsAddress) {
    // Ann's address changes between two areas while she is the last link, and Bob then takes over
    // her old address. An index that had stored Ann too early would give wrong positions.
    auto loaded = load(
        "link Ann\naka 1:1/1\n"
        "echoarea first passthrough 1:1/1\n"
        "aka 1:1/2\n"
        "echoarea second passthrough 1:1/2\n"
        "link Bob\naka 1:1/1\n"
        "echoarea third passthrough 1:1/1 1:1/2\n"
        "echoarea fourth passthrough 1:1/1\n");
    ASSERT_EQ(loaded.status, LoadStatus::loaded);
    const Config& c = *loaded.config;
    ASSERT_EQ(c.echoAreas.size(), 4u);
    // The area keeps the position found when its line was read, although Ann has another address
    // by the end.
    EXPECT_EQ(c.echoAreas[0].areaLinks[0].link, 0u);
    EXPECT_EQ(c.echoAreas[1].areaLinks[0].link, 0u);
    // 1:1/1 now belongs to Bob, who is still the last link and is read directly. Ann, no longer
    // the last, is found in the index under her new address.
    EXPECT_EQ(c.echoAreas[2].areaLinks[0].link, 1u);
    EXPECT_EQ(c.echoAreas[2].areaLinks[1].link, 0u);
    // The plain search on the finished record must agree with what the load found.
    EXPECT_EQ(findLink(c, "1:1/1"), 1u);

    auto stale = load(
        "link Ann\naka 1:1/1\nechoarea a passthrough 1:1/1\naka 1:1/2\n"
        "echoarea b passthrough 1:1/1\n");
    EXPECT_EQ(stale.messages,
              "Line 6: Link for this area is not found!\n"
              "Error 1 (line 6): echoarea b passthrough 1:1/1\n" +
                  std::string(testing::correctErrors));
}

// Address texts read the short way give the numbers parseAddress gives: the first link equal to
// them, whatever the text.
TEST(LinkLookups, AgreeWithParseAddressForAnyText) {
    Config config;
    // The list includes long zones of nine and ten digits and a node with the value 4294967295,
    // which is also the marker number. That one number alone must not make an address count as
    // unreadable.
    for (const char* aka : {"2:5020/10", "2:5020/10.1", "1:2/3", "0:0/0", "2:5020/4294967295",
                            "123456789:1/1", "1234567890:1/1"}) {
        parseAddress(aka, config.links.emplace_back().hisAka);
    }
    config.links.emplace_back();
    // Joined at random, the pieces give good addresses as well as doubled separators, signs,
    // blanks, leading zeros and numbers too long for 32 bits.
    const std::string pieces[] = {"2", "5020", "10",        "1",          "0",          "3",
                                  ":", "/",    ".",         "@",          "x",          " ",
                                  "-", "+",    "123456789", "1234567890", "4294967295", "00"};
    // The fixed seed gives the same texts in each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        // Between 0 and 8 pieces are joined, so the empty text is tried too.
        for (std::size_t parts = random() % 9; parts > 0; --parts) {
            text += pieces[random() % std::size(pieces)];
        }
        constexpr std::uint32_t marker = 0xFFFFFFFFu;
        // The expected result is worked out without addressKeyOf, from parseAddress alone. If the
        // four marker numbers are still there afterwards, the text was no address and expected
        // stays empty.
        NetAddress parsed{marker, marker, marker, marker, std::nullopt};
        parseAddress(text, parsed);
        Index expected;
        if (compareAddresses(parsed, NetAddress{marker, marker, marker, marker, {}}) != 0) {
            // The loop ends once expected is set, which keeps the first link in definition order.
            for (std::size_t i = 0; i < config.links.size() && !expected; ++i) {
                if (compareAddresses(config.links[i].hisAka, parsed) == 0) {
                    expected = i;
                }
            }
        }
        EXPECT_EQ(findLink(config, text), expected) << text;
    }
}

}  // namespace
}  // namespace lantern
