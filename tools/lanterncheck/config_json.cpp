#include "tools/lanterncheck/config_json.h"

#include <string>
#include <vector>

#include "config/fields.h"
#include "tools/lanterncheck/json_writer.h"

namespace lantern {

namespace {

constexpr Text secretMask = "********";

// Writes a record as one JSON object whose members are its described fields, in their order.
class ConfigDump {
  public:
    explicit ConfigDump(bool showSecrets) : showSecrets_(showSecrets) {}

    std::string document(const Config& config) {
        record(config);
        return json_.document();
    }

  private:
    template <DescribedRecord Record>
    void record(const Record& value) {
        json_.beginObject();
        forEachField(value, [&](const Field<Record>& field, const auto& member) {
            json_.key(field.name);
            if (field.kind == FieldKind::secret) {
                secret(member);
            } else {
                write(member);
            }
        });
        json_.endObject();
    }

    void secret(const Text& value) { write(value && !showSecrets_ ? secretMask : value); }
    template <class T>
    void secret(const T& value) {
        write(value);
    }

    void write(const Text& value) {
        if (value) {
            json_.string(*value);
        } else {
            json_.null();
        }
    }
    void write(const std::optional<std::string>& value) { json_.text(value); }
    void write(const Index& index) {
        if (index) {
            json_.number(std::uint64_t{*index});
        } else {
            json_.null();
        }
    }
    void write(LinkIndex index) { write(Index(index)); }
    void write(const std::string& value) { json_.string(value); }
    void write(std::int32_t value) { json_.number(std::int64_t{value}); }
    void write(std::uint32_t value) { json_.number(std::uint64_t{value}); }
    void write(std::uint8_t value) { json_.number(std::uint64_t{value}); }
    void write(char group) { json_.string(std::string_view(&group, 1)); }
    void write(TriState value) {
        json_.string(value == TriState::on ? "on" : value == TriState::off ? "off" : "unset");
    }
    void write(const std::vector<std::uint8_t>& bytes) {
        static constexpr char digits[] = "0123456789ABCDEF";
        std::string hex;
        for (std::uint8_t byte : bytes) {
            hex.push_back(digits[byte >> 4]);
            hex.push_back(digits[byte & 0xF]);
        }
        json_.string(hex);
    }
    // A carbon rule's area: "echoAreas[3]" and the like.
    void write(const std::optional<AreaRef>& area) {
        if (!area) {
            json_.null();
            return;
        }
        const char* table = "badArea";
        switch (area->table) {
            case AreaRef::Table::echoAreas:
                table = "echoAreas";
                break;
            case AreaRef::Table::localAreas:
                table = "localAreas";
                break;
            case AreaRef::Table::netMailAreas:
                table = "netMailAreas";
                break;
            case AreaRef::Table::badArea:
                json_.string("badArea");
                return;
        }
        json_.string(std::string(table) + "[" + std::to_string(area->index) + "]");
    }
    template <DescribedRecord Record>
    void write(const Record& value) {
        record(value);
    }
    template <class T>
    void write(const std::vector<T>& elements) {
        json_.beginArray();
        for (const T& element : elements) {
            write(element);
        }
        json_.endArray();
    }

    JsonWriter json_;
    bool showSecrets_;
};

}  // namespace

std::string configToJson(const Config& config, bool showSecrets) {
    return ConfigDump(showSecrets).document(config);
}

}  // namespace lantern
