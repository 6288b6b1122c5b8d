/*
 * Turns a corpus of byte strings into a repeatable stream of damaged variants. Next picks an entry
 * and hands it to Mutate, which edits it in place several times and then trims it. Edits that lack
 * what they work on fall back to inserting one byte, except deletion, which leaves an empty string
 * alone. Random draws all go through Below on one generator, so adding or reordering a draw
 * changes the inputs a seed gives from there on.
 */
#include "tests/fuzz/mutator.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace buggy::fuzz {

Mutator::Mutator(std::uint64_t seed, std::vector<std::string> corpus, std::vector<std::string> dictionary)
    : rng_(seed), corpus_(std::move(corpus)), dictionary_(std::move(dictionary)) {}

std::size_t Mutator::Below(std::size_t n) {
  // Keeps the modulo from dividing by zero, and takes no draw from the generator.
  if (n == 0) return 0;
  return static_cast<std::size_t>(rng_() % n);
}

std::string Mutator::Next() {
  std::string base = corpus_.empty() ? std::string() : corpus_[Below(corpus_.size())];
  return Mutate(std::move(base));
}

std::string Mutator::Mutate(std::string input) {
  const std::size_t edits = 1 + Below(4);
  for (std::size_t i = 0; i < edits; ++i) {
    switch (Below(5)) {
      case 0: BitFlip(input); break;
      case 1: InsertByte(input); break;
      case 2: DeleteBytes(input); break;
      case 3: Splice(input); break;
      default: InsertToken(input); break;
    }
  }
  // The limit applies after the last edit, so a string may overshoot in between: 4090 bytes plus a
  // 10-byte token are cut to 4096.
  if (input.size() > max_size_) input.resize(max_size_);
  return input;
}

void Mutator::BitFlip(std::string& s) {
  if (s.empty()) return InsertByte(s);
  const std::size_t at = Below(s.size());
  s[at] = static_cast<char>(static_cast<unsigned char>(s[at]) ^ (1u << Below(8)));
}

void Mutator::InsertByte(std::string& s) {
  // Half the time a printable byte, so JSON-shaped text stays likely.
  const unsigned char byte =
      Below(2) == 0 ? static_cast<unsigned char>(32 + Below(95)) : static_cast<unsigned char>(Below(256));
  s.insert(s.begin() + static_cast<std::ptrdiff_t>(Below(s.size() + 1)), static_cast<char>(byte));
}

void Mutator::DeleteBytes(std::string& s) {
  if (s.empty()) return;
  const std::size_t at = Below(s.size());
  // Since at is below the size, at least one byte remains: size 10 and at 8 allow a count of 1 or
  // 2.
  const std::size_t count = 1 + Below(std::min<std::size_t>(16, s.size() - at));
  s.erase(at, count);
}

void Mutator::Splice(std::string& s) {
  if (corpus_.empty()) return InsertByte(s);
  const std::string& other = corpus_[Below(corpus_.size())];
  const std::size_t cut = Below(s.size() + 1);
  const std::size_t from = Below(other.size() + 1);
  // Both cuts may fall at the very end, so the result ranges from empty to all of s followed by
  // all of other.
  s = s.substr(0, cut) + other.substr(from);
}

void Mutator::InsertToken(std::string& s) {
  if (dictionary_.empty()) return InsertByte(s);
  const std::string& token = dictionary_[Below(dictionary_.size())];
  s.insert(Below(s.size() + 1), token);
}

std::vector<std::string> ReadFolder(const std::string& dir) {
  std::vector<std::filesystem::path> paths;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.is_regular_file(ec)) paths.push_back(entry.path());
  }
  // Directory iteration has no promised order. Sorting fixes each entry's index, and with it the
  // inputs a seed gives.
  std::sort(paths.begin(), paths.end());
  std::vector<std::string> out;
  for (const auto& p : paths) {
    std::ifstream in(p, std::ios::binary);
    out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return out;
}

}  // namespace buggy::fuzz
