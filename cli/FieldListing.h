#pragma once

#include <nlohmann/json.hpp>

#include <ostream>

namespace savecli {

// `fields`: the save format as the walks define it, generated from their tables: per walk, every
// row's name, offset, width, count, the control that shows it and the largest value it takes.
nlohmann::ordered_json FieldListing();
void PrintFieldListing(const nlohmann::ordered_json& listing, std::ostream& out);

}  // namespace savecli
