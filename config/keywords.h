#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "config/fields.h"
#include "config/reader.h"

namespace lantern {

// Reads the rest of one statement into the record; returns 0 or the statement's error code.
using Handler = std::function<int(Statement&)>;

// The described field (config/fields.h) that a statement fills: of the record itself, or of
// the last link defined.
struct BoundField {
    std::string_view record;  // as RecordDescription names it
    std::string_view field;   // as its Field names it
    FieldKind kind;
};

// The description of member: every member of a record is described (config/fields.cpp).
template <class Record, class T>
BoundField boundField(T Record::*member) {
    const Field<Record>& field = *fieldFor(member);
    return BoundField{RecordDescription<Record>::name, field.name, field.kind};
}

// The handler of a statement that fills one described field, with that field.
struct BoundHandler {
    Handler handler;
    BoundField field;
};

template <class Record, class T>
BoundHandler bindHandler(T Record::*member, Handler handler) {
    return BoundHandler{std::move(handler), boundField(member)};
}

struct Keyword {
    Keyword(std::string_view keywordName, Handler keywordHandler, bool isSecret = false)
        : name(keywordName), handler(std::move(keywordHandler)), secret(isSecret) {}
    Keyword(std::string_view keywordName, BoundHandler bound, bool isSecret = false)
        : name(keywordName),
          handler(std::move(bound.handler)),
          secret(isSecret),
          field(bound.field) {}

    std::string_view name;  // as the table writes it; matched without regard to case
    Handler handler;
    bool secret = false;              // its argument is a password, never repeated in a message
    std::optional<BoundField> field;  // for a statement that fills one described field
};

// The table of every keyword, in its test order.
const std::vector<Keyword>& keywordTable();

// The entry whose name equals word without regard to the case of A-Z, or nullptr.
const Keyword* findKeyword(std::string_view word);

}  // namespace lantern
