// The buggy tuning files: the shipped ones read, every kind of bad file is refused with the file
// and the field named, and a refused buggy drives with a good one's tuning.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cars/templates/buggy_templates.h"
#include "cars/templates/buggy_tuning.h"
#include "platform/core/log.h"
#include "platform/json/tree.h"

namespace carstest {
namespace {

using engine::json::FieldError;
using engine::json::Tree;

// Reads the whole file as text, so tests can edit it, parse it or write it to another folder. A
// file that cannot be opened gives an empty string.
std::string ShippedText(int index) {
    std::ifstream in(cars::BuggyTuningFile(cars::BuggyDataDir(), index));
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Buggy 0's file with one member (a dotted path) replaced, or removed when value is null.
std::string Edited(const std::string& path, const std::optional<Tree>& value) {
    Tree root = *Tree::Parse(ShippedText(0));
    std::vector<std::string> keys;
    for (size_t start = 0;;) {
        const size_t dot = path.find('.', start);
        // Splits at the dots: wheels.spring.preload gives wheels, spring and preload. For the last
        // key dot is npos, and substr cuts the oversized count to the end of the string.
        keys.push_back(path.substr(start, dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    // Goes down one key per call; held in a std::function because the lambda calls itself by name.
    // Setting a key that is absent adds it, which is how the unknown-field cases get their extra
    // member.
    std::function<void(Tree&, size_t)> set = [&](Tree& node, size_t i) {
        if (i + 1 == keys.size()) {
            if (value) {
                node.Set(keys[i], *value);
            } else {
                node.Erase(keys[i]);
            }
            return;
        }
        Tree child = node[keys[i]];
        set(child, i + 1);
        // The edit was made on child, so child is put back under its key; each level does this on
        // the way out, until the change reaches root.
        node.Set(keys[i], child);
    };
    set(root, 0);
    return root.Dump();
}

TEST(BuggyTuning, TheShippedFilesReadAndTheFourDiffer) {
    for (int b = 0; b < cars::kBuggyCount; ++b) {
        SCOPED_TRACE("buggy " + std::to_string(b));
        FieldError error;
        const auto t = cars::LoadBuggyTuningFile(cars::BuggyTuningFile(cars::BuggyDataDir(), b), &error);
        ASSERT_TRUE(t) << error.ToString();
        EXPECT_FALSE(t->character.empty());
    }
    const auto& all = cars::BuggyTunings();
    // Values that races replay from, to the bit.
    EXPECT_EQ(all[0]->drag, 0.055f);
    EXPECT_EQ(all[1]->mass, 750.0f);
    EXPECT_EQ(all[2]->Handling("accelerationDropOff"), 0.065f);
    EXPECT_EQ(all[3]->sidewaysFriction.asymptoteValue, 0.95f);
    EXPECT_EQ(all[3]->centerOfMass.y, -0.3f);
    EXPECT_LT(all[1]->Handling("MAXvehicleSpeed"), all[0]->Handling("MAXvehicleSpeed"));
    EXPECT_GT(all[2]->Handling("MAXvehicleSpeed"), all[0]->Handling("MAXvehicleSpeed"));
    // An unknown name throws rather than reading as zero, so a misspelled field cannot pass
    // unnoticed.
    EXPECT_THROW(all[0]->Handling("topSpeed"), std::out_of_range);
}

struct BadCase {
    const char* name;
    std::string text;
    // Dotted path the error must name exactly; empty when the text as a whole is refused.
    std::string field;
    std::string message;
};

// Apart from the first two, which are raw text, each case is buggy 0's file with one change, so
// the named field can be traced to that change. The friction case breaks a rule between two
// fields: 0.1 is refused because it lies below extremumSlip, and the error names asymptoteSlip.
TEST(BuggyTuning, BadFilesAreRefusedNamingTheField) {
    const BadCase cases[] = {
        {"not json", "{\"character\": ", "", "is not valid JSON"},
        {"not an object", "[1, 2]", "", "must hold a JSON object"},
        {"unknown top field", Edited("colour", Tree("red")), "colour", "is not a known field"},
        {"unknown handling field", Edited("handling.topSpeed", Tree(30.0)), "handling.topSpeed", "is not a known field"},
        {"unknown wheel field", Edited("wheels.spring.preload", Tree(1.0)), "wheels.spring.preload", "is not a known field"},
        {"missing section", Edited("wheels", std::nullopt), "wheels", "is missing"},
        {"missing handling value", Edited("handling.brakingForce", std::nullopt), "handling.brakingForce", "is missing"},
        {"missing flag", Edited("handling.fourWheelDrive", std::nullopt), "handling.fourWheelDrive", "is missing"},
        {"text for a number", Edited("body.mass", Tree("heavy")), "body.mass", "must be a number"},
        {"number for a flag", Edited("handling.fourWheelDrive", Tree(1)), "handling.fourWheelDrive", "must be true or false"},
        {"no mass", Edited("body.mass", Tree(0.0)), "body.mass", "must be above 0"},
        {"share above one", Edited("handling.frontBrakeBias", Tree(1.5)), "handling.frontBrakeBias", "at most 1 (got 1.5)"},
        {"negative force", Edited("handling.maximumAcceleration", Tree(-1.0)), "handling.maximumAcceleration", "must be at least 0"},
        {"tiny wheel", Edited("wheels.radius", Tree(0.001)), "wheels.radius", "must be at least 0.01"},
        {"colour out of range", Edited("body.color.g", Tree(2.0)), "body.color.g", "at most 1"},
        {"friction out of order", Edited("wheels.sidewaysFriction.asymptoteSlip", Tree(0.1)),
         "wheels.sidewaysFriction.asymptoteSlip", "must be at least extremumSlip"},
        {"empty character", Edited("character", Tree("")), "character", "must not be empty"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        FieldError error;
        // The text is passed in directly. The file name is a label that must come back in the
        // error, so no buggy_9.json is needed on disk.
        EXPECT_FALSE(cars::ParseBuggyTuning(c.text, "buggy_9.json", &error));
        EXPECT_EQ(error.file, "buggy_9.json");
        EXPECT_EQ(error.field, c.field);
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
    }
}

// Gives each test an empty temporary folder named after the test, so the tests here do not share
// files.
class BuggyFolder : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("buggy_tuning_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted run may have left; an old tuning file would let a buggy load
        // that the test expects to be missing.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // The stream is a temporary that closes at the end of the statement, so the text is written
    // out before a loader opens the file.
    void Write(int index, const std::string& text) { std::ofstream(cars::BuggyTuningFile(dir_, index)) << text; }

    std::filesystem::path dir_;
};

TEST_F(BuggyFolder, ARefusedBuggyDrivesWithTheFirstGoodOnesTuning) {
    Write(0, Edited("body.mass", Tree(-5.0)));
    Write(1, ShippedText(1));
    Write(2, ShippedText(2));
    // Buggy 3 has no file at all.
    engine::LogCapture log;
    const auto tunings = cars::LoadBuggyTunings(dir_);
    for (const auto& t : tunings) ASSERT_TRUE(t);
    // 750 is buggy 1's mass. Buggy 0 was refused for its mass of -5 and buggy 3 has no file, and
    // both get 750 rather than buggy 2's 1300: the lowest good number is taken, not the nearest.
    EXPECT_EQ(tunings[0]->mass, 750.0f);
    EXPECT_EQ(tunings[3]->mass, 750.0f);
    EXPECT_EQ(tunings[2]->mass, 1300.0f);
    const std::string file0 = cars::BuggyTuningFile(dir_, 0).string();
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Buggy 0 refused: " + file0 + ": field 'body.mass' must be above 0 and "
                                                 "at most 100000 (got -5)"));
    EXPECT_TRUE(log.HasContaining(engine::LogLevel::Error, "Buggy 3 refused: " + cars::BuggyTuningFile(dir_, 3).string() +
                                                               ": cannot be opened"));
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Buggy 0 drives with the tuning of buggy 1"));
}

TEST_F(BuggyFolder, NoGoodFileLeavesNoBuggies) {
    Write(0, "not json");
    engine::LogCapture log;
    const auto tunings = cars::LoadBuggyTunings(dir_);
    // With nothing to borrow, the list still comes back but its entries are empty, so a caller
    // must check an entry before using it.
    for (const auto& t : tunings) EXPECT_FALSE(t);
    EXPECT_TRUE(log.HasContaining(engine::LogLevel::Error, "no tuning file in " + dir_.string() + " is good"));
}

}  // namespace
}  // namespace carstest
