// The WAVE table built into the game: every id the game plays, each a
// well-formed 16-bit mono PCM file of a plausible length, audible, free of
// clipping, DC and clicks, and the same bytes as the inspection copy on disk.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "resource_test_util.h"
#include "resources/wave_table.h"
#include "unit/support/temp_folder.h"

namespace {

using restest::le16;
using restest::le32;

struct Expected {
  int id;
  double seconds;
};
// The intended lengths of the sounds.
const Expected kExpected[] = {{145, 4.7},  {156, 0.25}, {157, 4.0}, {158, 2.0},  {159, 3.3},
                              {160, 0.3},  {161, 0.2},  {162, 1.9}, {163, 0.28}, {164, 0.9},
                              {166, 0.35}, {167, 0.9},  {168, 0.4}, {169, 1.5}};

struct Pcm {
  std::string error;  // empty when the file is valid
  std::vector<std::int16_t> samples;
};

// Parses a RIFF/WAVE file that must hold 16-bit mono PCM at 22050 Hz.
Pcm parseWave(const std::uint8_t* d, std::size_t n) {
  Pcm pcm;
  if (n < 12 || std::string(d, d + 4) != "RIFF" || std::string(d + 8, d + 12) != "WAVE") {
    pcm.error = "no RIFF/WAVE header";
    return pcm;
  }
  // The RIFF size leaves out the tag and the size field itself, hence 8 less than the file.
  if (le32(d + 4) != n - 8) {
    pcm.error = "RIFF size does not match the file";
    return pcm;
  }
  bool haveFormat = false;
  // Walks the chunks, each a 4-byte tag, a 4-byte size and a body. The loop ends when no full
  // chunk header is left; chunks other than fmt and data are stepped over.
  for (std::size_t pos = 12; pos + 8 <= n;) {
    std::string tag(d + pos, d + pos + 4);
    std::size_t size = le32(d + pos + 4);
    const std::uint8_t* body = d + pos + 8;
    // Comes before the body is read, so that the chunk's size field is first held against the real
    // length.
    if (pos + 8 + size > n) {
      pcm.error = "chunk " + tag + " runs past the end";
      return pcm;
    }
    if (tag == "fmt ") {
      // 44100 bytes per second is 22050 samples of 2 bytes each, which the block size of 2
      // repeats.
      if (size < 16 || le16(body) != 1 || le16(body + 2) != 1 || le32(body + 4) != 22050 ||
          le32(body + 8) != 44100 || le16(body + 12) != 2 || le16(body + 14) != 16) {
        pcm.error = "format is not PCM, mono, 22050 Hz, 16 bit";
        return pcm;
      }
      haveFormat = true;
    } else if (tag == "data") {
      if (!haveFormat) {
        pcm.error = "data before fmt";
        return pcm;
      }
      // An odd last byte is half a sample and is left out.
      for (std::size_t i = 0; i + 1 < size; i += 2) {
        pcm.samples.push_back(static_cast<std::int16_t>(le16(body + i)));
      }
      return pcm;
    }
    // Chunk bodies are padded to an even length that the size does not count: a body of 5 bytes
    // moves pos on by 8 + 5 + 1 = 14.
    pos += 8 + size + (size & 1);
  }
  pcm.error = "no data chunk";
  return pcm;
}

TEST(GeneratedWaves, TableHoldsExactlyTheGameIdsInOrder) {
  ASSERT_EQ(waveCount(), static_cast<int>(std::size(kExpected)));
  const WaveResource* all = allWaves();
  ASSERT_NE(all, nullptr);
  for (int i = 0; i < waveCount(); ++i) {
    EXPECT_EQ(all[i].id, kExpected[i].id);
    // The lookup must give the table's own entry, not an equal copy.
    EXPECT_EQ(findWave(kExpected[i].id), &all[i]);
  }
  // Ids just outside both ends of the range, ids in its gaps, and 0.
  for (int missing : {0, 144, 146, 155, 165, 170}) EXPECT_EQ(findWave(missing), nullptr) << missing;
}

TEST(GeneratedWaves, EachIsCleanAudioOfItsIntendedLength) {
  for (const Expected& e : kExpected) {
    SCOPED_TRACE("wave " + std::to_string(e.id));
    const WaveResource* w = findWave(e.id);
    ASSERT_NE(w, nullptr);
    Pcm pcm = parseWave(w->data, w->size);
    ASSERT_EQ(pcm.error, "");
    ASSERT_FALSE(pcm.samples.empty());

    double seconds = pcm.samples.size() / 22050.0;
    // The margin is 15 %: 4.7 s may come out between about 4.0 and 5.4 s.
    EXPECT_NEAR(seconds, e.seconds, e.seconds * 0.15);

    double sum = 0, squares = 0;
    int peak = 0;
    for (std::int16_t s : pcm.samples) {
      sum += s;
      squares += static_cast<double>(s) * s;
      // Widened to int first, because -32768 has no positive counterpart in 16 bits.
      peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    double rms = std::sqrt(squares / pcm.samples.size());
    // In sample units the peak has to lie between about 6553 and 29490, the RMS above 327 and the
    // mean within about 65 of zero.
    EXPECT_LT(peak, 32767 * 0.9) << "clipping risk";
    EXPECT_GT(peak, 32767 * 0.2) << "too quiet";
    EXPECT_GT(rms, 32767 * 0.01) << "nearly silent";
    EXPECT_LT(std::fabs(sum / pcm.samples.size()), 32767 * 0.002) << "DC offset";
    // Faded in and out: no click at either end.
    EXPECT_LT(std::abs(pcm.samples.front()), 100);
    EXPECT_LT(std::abs(pcm.samples.back()), 100);
  }
}

TEST(GeneratedWaves, EmbeddedBytesMatchTheFilesOnDisk) {
  for (const Expected& e : kExpected) {
    const WaveResource* w = findWave(e.id);
    ASSERT_NE(w, nullptr);
    std::vector<std::uint8_t> file =
        restest::readFile(std::string(KEMBRIK_WAVES_DIR) + "/" + std::to_string(e.id) + ".wav");
    EXPECT_EQ(file, std::vector<std::uint8_t>(w->data, w->data + w->size)) << "wave " << e.id;
  }
}

TEST(GeneratedWaves, GeneratorRepeatsItselfByteForByte) {
  const test_support::TempFolder scratch("kembrik-waves-");
  const std::filesystem::path& dir = scratch.path();
  // The tool takes the folder for the .wav files and the path of a C++ source; only the .wav files
  // are compared here.
  ASSERT_TRUE(
      restest::runTool(KEMBRIK_GEN_SOUNDS, {dir.string(), (dir / "wave_data.cpp").string()}));
  for (const Expected& e : kExpected) {
    std::string name = std::to_string(e.id) + ".wav";
    std::vector<std::uint8_t> again = restest::readFile(dir / name);
    // Without this, a file missing from both folders would pass as two equal empty reads.
    ASSERT_FALSE(again.empty()) << name;
    EXPECT_EQ(again, restest::readFile(std::string(KEMBRIK_WAVES_DIR) + "/" + name)) << name;
  }
}

}  // namespace
