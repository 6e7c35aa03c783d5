/*
 * Checks that what lanterncheck --json prints for a configuration with every statement fits the
 * published JSON schema. The tool's output is saved in the sandbox and handed to a small Python
 * script, whose exit status is the verdict. A changed copy of the same document must then be
 * refused, which shows that the schema does constrain the fields.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "config/every_statement_fixture.h"
#include "tests/harness.h"

namespace lantern::testing {
namespace {

// Exits 0 when every document given validates against the schema, 1 when one does not.
constexpr const char* validator = R"(import json, sys
from jsonschema import Draft202012Validator
schema = json.load(open(sys.argv[1]))
Draft202012Validator.check_schema(schema)
failed = False
for name in sys.argv[2:]:
    for error in Draft202012Validator(schema).iter_errors(json.load(open(name))):
        print(name, "/".join(map(str, error.absolute_path)), error.message)
        failed = True
sys.exit(1 if failed else 0)
)";

bool validatorAvailable() {
    return std::system("python3 -c 'import jsonschema' >/dev/null 2>&1") == 0;
}

int validate(const Sandbox& sandbox, const std::string& document) {
    // LANTERN_SCHEMA has to be defined by the build as a string literal, since it is joined to its
    // neighbours at compile time.
    const std::string command =
        "python3 " + sandbox.path("validate.py") + " " LANTERN_SCHEMA " " + sandbox.path(document);
    const int status = std::system(command.c_str());
    // A validator that did not exit normally gives -1, which matches neither of the two results
    // the test expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(LanterncheckSchema, DescribesTheDocumentOfEveryStatement) {
    if (!validatorAvailable()) {
        GTEST_SKIP() << "python3 with jsonschema (python3-jsonschema) is missing";
    }
    Sandbox sandbox;
    sandbox.makeDirectory("fido/in");
    sandbox.write("fido/tab.chs", "");
    sandbox.write("fido/carbons.cfg", includedStatements);
    sandbox.write("config", everyStatement);
    sandbox.write("validate.py", validator);
    const std::string drive = sandbox.dir().substr(0, sandbox.dir().size() - 1);
    const ToolRun run = sandbox.run("lanterncheck", {"--json", sandbox.path("config")},
                                    {{"LANTERN_DRIVE_C", drive}});
    // Standard error is shown on failure but not compared: the configuration holds passwords and
    // its mode is left as created, so a warning about readers may appear.
    ASSERT_EQ(run.status, 0) << run.err;
    sandbox.write("document.json", run.out);
    EXPECT_EQ(validate(sandbox, "document.json"), 0);

    // The schema is strict: a field it does not know is refused.
    sandbox.write("extended.json", "{\"unknownField\": 1," + run.out.substr(1));
    // The extended document was made by cutting the opening brace and putting a new start before
    // the rest: {"a":1} becomes {"unknownField": 1,"a":1}. This needs output that begins with the
    // brace and has at least one field.
    EXPECT_EQ(validate(sandbox, "extended.json"), 1);
}

}  // namespace
}  // namespace lantern::testing
