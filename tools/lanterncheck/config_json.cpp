#include "tools/lanterncheck/config_json.h"

#include <string>

#include "config/fields.h"
#include "tools/lanterncheck/json_writer.h"

namespace lantern {

namespace {

// Writes a record as one JSON object whose members are its described fields, in their order,
// each as the FieldTraits entry of its kind writes it.
struct ConfigDump {
    JsonWriter& json;
    bool showSecrets;

    template <DescribedRecord Record>
    void record(const Record& value) {
        json.beginObject();
        for (const Field<Record>& field : fieldsOf<Record>()) {
            json.key(field.name);
            visitFieldTraits(value, field, [&](auto traits, const auto& member) {
                if (traits.absent(member)) {
                    json.null();
                } else {
                    traits.writeJson(*this, member);
                }
            });
        }
        json.endObject();
    }
};

}  // namespace

std::string configToJson(const Config& config, bool showSecrets) {
    JsonWriter json;
    ConfigDump{json, showSecrets}.record(config);
    return json.document();
}

bool writeConfigJson(const Config& config, bool showSecrets, std::FILE* out) {
    JsonWriter json(out);
    ConfigDump{json, showSecrets}.record(config);
    return json.finish();
}

}  // namespace lantern
