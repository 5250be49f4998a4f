#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <vector>

namespace kwx {

// What the plan documents of one start may take in memory together, as `pruefeJsonAufbau` estimates
// them from their texts. 1000 plans of the sample's size take 200 MB; a plan file at the size limit
// takes 40 to 200 MB, so a folder of them would otherwise take gigabytes.
inline constexpr std::size_t hoechsterLadeSpeicher = 256u * 1024u * 1024u;
// What the files being parsed at once may hold beyond their documents (their texts and what the
// parser holds on the way); a file beyond it is parsed alone.
inline constexpr std::size_t hoechsterLadeSpeicherImFlug = 32u * 1024u * 1024u;

// The cost of reading one plan file: its bytes, and its document's `speicher` and `spitze`.
struct LadeKosten
{
    std::size_t bytes = 0;
    std::size_t speicher = 0;
    std::size_t spitze = 0;

    // What parsing the file holds beyond its document until it is done.
    std::size_t imFlug() const { return bytes + (spitze - speicher); }
};

// For each file (none: not to be read) whether it is read: the cheapest first, by `spitze` and then
// by position, as long as the documents read and the largest `imFlug` of one of them fit in `rahmen`.
// So the files that are refused are the most expensive ones, whatever their names.
std::vector<bool> passtInLadeSpeicher(const std::vector<std::optional<LadeKosten>>& kosten,
                                      std::size_t rahmen = hoechsterLadeSpeicher);

// Lets files be parsed at once on several threads while their `imFlug` together stays within the
// frame; a file beyond it waits until it is the only one.
class LadeSchranke
{
  public:
    explicit LadeSchranke(std::size_t rahmen = hoechsterLadeSpeicherImFlug) : rahmen_(rahmen) {}

    // Blocks until `imFlug` more fits, then counts it; `verlasse` with the same figure gives it back.
    void betrete(std::size_t imFlug);
    void verlasse(std::size_t imFlug);

  private:
    std::size_t rahmen_;
    std::size_t belegt_ = 0;
    std::mutex sperre_;
    std::condition_variable frei_;
};

} // namespace kwx
