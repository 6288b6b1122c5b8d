#pragma once
// A small seeded mutation engine for fuzz loops built with g++ under the sanitizers.
// Every choice comes from the seed, so a failing input is found again by rerunning the loop.
//
//   buggy::fuzz::Mutator m(seed, corpus, {"{", "}", "\"coins\"", "1e400"});
//   for (int i = 0; i < n; ++i) target(m.Next());   // a mutated corpus entry each call
//   std::string s = m.Mutate(input);                // one to four edits of a given input
//   auto files = buggy::fuzz::ReadFolder(dir);       // every regular file of a folder, sorted
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace buggy::fuzz {

class Mutator {
 public:
  // `corpus` may be empty (inputs then grow from nothing); `dictionary` holds tokens to insert.
  Mutator(std::uint64_t seed, std::vector<std::string> corpus, std::vector<std::string> dictionary = {});

  std::string Next();                          // a corpus entry (or empty), mutated
  std::string Mutate(std::string input);       // one to four random edits
  void SetMaxSize(std::size_t bytes) { max_size_ = bytes; }  // inputs never grow past this

 private:
  void BitFlip(std::string& s);
  void InsertByte(std::string& s);
  void DeleteBytes(std::string& s);
  void Splice(std::string& s);
  void InsertToken(std::string& s);
  std::size_t Below(std::size_t n);  // uniform in [0, n), 0 when n is 0

  std::mt19937_64 rng_;
  std::vector<std::string> corpus_;
  std::vector<std::string> dictionary_;
  std::size_t max_size_ = 4096;
};

// Contents of every regular file directly in `dir` (dot files aside), in name order; empty if the
// folder is missing.
std::vector<std::string> ReadFolder(const std::string& dir);

}  // namespace buggy::fuzz
