// Cutting a byte stream into chunks of whole lines, with limits small enough
// that every rule is met within a few bytes.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "cli/chunk_reader.h"
#include "memory_file.h"

namespace rotavix::internal {
namespace {

constexpr TChunkLimits Tiny{.Bytes = 8, .Lines = 3, .LineBytes = 20};
const std::string Oversized = "<oversized>";

using test::FileWith;

struct TCut {
    std::vector<std::string> Chunks;
    int Grown = 0;
};

TCut CutAll(const std::string& text, TChunkLimits limits = Tiny) {
    const int fd = FileWith(text);
    TChunkReader reader(fd, limits);
    TCut cut;
    TChunk chunk;
    while (reader.Next(chunk, [&] { ++cut.Grown; })) {
        cut.Chunks.push_back(chunk.OversizedLine ? Oversized : chunk.Input);
        EXPECT_EQ(chunk.Large, chunk.Input.size() > limits.Bytes || chunk.OversizedLine);
    }
    ::close(fd);
    return cut;
}

TEST(ChunkReader, CutsAtLineEndsWithinTheLimits) {
    const std::string y20(20, 'y');
    const struct {
        std::string Input;
        std::vector<std::string> Chunks;
        int Grown;
    } rows[] = {
        {"",                          {},                                0},
        {"a",                         {"a"},                             0},
        {"\n",                        {"\n"},                            0},
        {"1\n2\n3\n4\n5",             {"1\n2\n3\n", "4\n", "5"},         0},  // at most 3 lines
        {"12\n34\n5678\n9",           {"12\n34\n", "5678\n", "9"},       0},  // at most 8 bytes a read
        {"abcdefghijkl\nb\n",         {"abcdefghijkl\nb\n"},             1},  // a long line grows its chunk
        {y20 + "\n" + "ok",           {y20 + "\n", "ok"},                1},  // 20 bytes: at the limit
        {y20 + "\r\nok",              {y20 + "\r\n", "ok"},              1},  // a CR before LF is no part of it
        {y20 + "\r",                  {y20 + "\r"},                     1},  // nor at the end of the input
        {y20 + "\rx\nok\n",           {Oversized, "ok\n"},              1},  // a CR inside the line is
        {std::string(25, 'x') + "\nok\n", {Oversized, "ok\n"},           1},  // dropped up to its line end
        {std::string(21, 'z'),        {Oversized},                       1},  // the last line, dropped
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Input);
        const TCut cut = CutAll(row.Input);
        EXPECT_EQ(cut.Chunks, row.Chunks);
        EXPECT_EQ(cut.Grown, row.Grown);
    }
}

// Lines are counted 16 bytes at a time: many line ends in one block, the
// line limit reached inside a block, a chunk's last line end at any place.
TEST(ChunkReader, CutsWideChunksAtTheRightLineEnd) {
    constexpr TChunkLimits Wide{.Bytes = 64, .Lines = 5, .LineBytes = 200};
    auto times = [](int count, const std::string& line) {
        std::string text;
        for (int i = 0; i < count; ++i) text += line;
        return text;
    };
    const std::string x19 = std::string(19, 'x') + "\n", z7 = "zzzzzzz\n", y40 = std::string(40, 'y') + "\n";
    const struct {
        std::string Input;
        std::vector<std::string> Chunks;
    } rows[] = {
        {times(12, "a\n"),                 {times(5, "a\n"), times(5, "a\n"), times(2, "a\n")}},   // 8 line ends a block
        {times(7, x19),                    {times(3, x19), times(3, x19), x19}},                   // 64 bytes: 3 lines and a part
        {times(9, z7),                     {times(5, z7), times(4, z7)}},                          // the 5th line end in block 3
        {y40 + times(3, "b\n") + y40,      {y40 + times(3, "b\n"), y40}},                          // 46 bytes, then 41
        {"c\n" + y40 + "\n\n\n" + "d",     {"c\n" + y40 + "\n\n\n", "d"}},                        // 5 line ends at 2, 43, 44, 45
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Input);
        EXPECT_EQ(CutAll(row.Input, Wide).Chunks, row.Chunks);
    }
}

// Lines already read go out before the reader waits for more input, so a
// slow producer's lines are converted as they come.
TEST(ChunkReader, HandsOverWholeLinesWithoutWaitingForMore) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    TChunkReader reader(fds[0], Tiny);
    TChunk chunk;
    ASSERT_EQ(::write(fds[1], "1\n2", 3), 3);
    ASSERT_TRUE(reader.Next(chunk, [] {}));
    EXPECT_EQ(chunk.Input, "1\n");
    ASSERT_EQ(::write(fds[1], "\n", 1), 1);
    ::close(fds[1]);
    ASSERT_TRUE(reader.Next(chunk, [] {}));
    EXPECT_EQ(chunk.Input, "2\n");
    EXPECT_FALSE(reader.Next(chunk, [] {}));
    ::close(fds[0]);
}

// Input left non-blocking by whoever shares it is waited for, not an error.
TEST(ChunkReader, WaitsForNonBlockingInput) {
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_NONBLOCK), 0);
    TChunkReader reader(fds[0], Tiny);
    TChunk chunk;
    std::thread producer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(::write(fds[1], "1\n", 2), 2);
        ::close(fds[1]);
    });
    std::vector<std::string> chunks;
    EXPECT_NO_THROW(while (reader.Next(chunk, [] {})) chunks.push_back(chunk.Input));
    producer.join();
    EXPECT_EQ(chunks, std::vector<std::string>{"1\n"});
    ::close(fds[0]);
}

TEST(ChunkReader, ReadErrorThrows) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    TChunkReader reader(fds[1], Tiny);  // the writing end cannot be read
    TChunk chunk;
    try {
        reader.Next(chunk, [] {});
        ADD_FAILURE() << "no error";
    } catch (const std::system_error& e) {
        EXPECT_STREQ(e.what(), "cannot read input: Bad file descriptor");
    }
    ::close(fds[0]);
    ::close(fds[1]);
}

}  // namespace
}  // namespace rotavix::internal
