#pragma once
#include <filesystem>

#include "dice/supply/DataSet.h"

// Reads the dice generator from its configuration folder: groups.json names the easy and normal
// difficulty groups in order, each group is <name>.json in the same folder. A group that cannot
// be read is left out with an error, a field of the wrong kind keeps its default (logged); an
// empty list deals from uniform tables.
DataSet LoadDataSet(const std::filesystem::path& diceFolder);
