/*
 * Checks that a configuration built from every kind of statement, and an empty one, can be loaded
 * and handed to freeConfig. The first test keeps the fixture complete by looking for each name of
 * the keyword table in its text, so the release test that loads the fixture really covers them. A
 * keyword added to the table therefore needs a line in the fixture as well.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/text.h"
#include "config/every_statement_fixture.h"
#include "config/keywords.h"
#include "config/testing.h"

namespace lantern {
namespace {

TEST(FreeConfig, TheFixtureUsesEveryKeyword) {
    // The leading newline lets a keyword on the very first line match like the others.
    const std::string text =
        std::string("\n") + testing::everyStatement + testing::includedStatements;
    std::string lowered = text;
    lowerCaseInPlace(lowered);
    for (const Keyword& keyword : keywordTable()) {
        // The newline before and the blank or newline after make this a whole word at the start of
        // a line, so linkgrp does not count as a use of link.
        std::string word = "\n" + std::string(keyword.name);
        lowerCaseInPlace(word);
        const bool used = lowered.find(word + " ") != std::string::npos ||
                          lowered.find(word + "\n") != std::string::npos;
        EXPECT_TRUE(used) << keyword.name;
    }
}

// The sanitizer build shows that nothing leaks and nothing is released twice.
TEST(FreeConfig, ReleasesAConfigurationThatUsesEveryStatement) {
    testing::Loaded loaded = testing::loadEveryStatement();
    ASSERT_EQ(loaded.status, LoadStatus::loaded) << loaded.messages;
    EXPECT_EQ(loaded.messages, "");
    // c refers to the object that loaded.config owns, so it must not be used after the move into
    // freeConfig below.
    const Config& c = *loaded.config;
    EXPECT_EQ(c.configFiles, (std::vector<std::string>{"config", "c:\\fido\\carbons.cfg"}));
    EXPECT_EQ(c.links.size(), 2u);
    EXPECT_EQ(c.links[0].packer, std::optional<std::size_t>{0});
    EXPECT_EQ(c.links[1].handle, c.links[1].name);
    EXPECT_EQ(c.links[1].pktPwd, "pw");
    EXPECT_EQ(c.links[1].defaultPwd, "pw2");
    EXPECT_FALSE(c.netMailAreas.empty() || c.echoAreas.empty() || c.localAreas.empty() ||
                 c.fileAreas.empty() || c.bbsAreas.empty() || c.routes.empty() ||
                 c.routeFile.empty() || c.routeMail.empty() || c.unpacks.empty() ||
                 c.remaps.empty() || c.nodelists.empty());
    ASSERT_EQ(c.carbons.size(), 5u);
    EXPECT_EQ(c.carbons[0].area->table, AreaRef::Table::echoAreas);
    EXPECT_EQ(c.carbons[1].area->table, AreaRef::Table::localAreas);
    EXPECT_EQ(c.carbons[2].area->table, AreaRef::Table::netMailAreas);
    EXPECT_EQ(c.carbons[3].area->table, AreaRef::Table::badArea);
    freeConfig(std::move(loaded.config));
}

TEST(FreeConfig, ReleasesAnEmptyConfiguration) {
    testing::Loaded loaded = testing::loadText("");
    ASSERT_EQ(loaded.status, LoadStatus::loaded);
    freeConfig(std::move(loaded.config));
}

}  // namespace
}  // namespace lantern
