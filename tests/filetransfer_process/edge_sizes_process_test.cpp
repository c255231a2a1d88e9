// Files whose sizes sit on the edges of a datagram: empty, one byte, the
// data one datagram holds and a byte either side, the transfer's block
// size and one more, two full datagrams. Each arrives with its bytes, in a
// set and file by file, and is listed with its size.
#include <fcntl.h>
#include <unistd.h>

#include "transfer_connectors.h"

namespace ft_process {
namespace {

// The sample's MaxDataMessageSize, less the datagram's header area and its
// one data record's head: the file bytes one binary datagram carries.
constexpr size_t kBlock = 1024000;
constexpr size_t kOneDatagram = kBlock - 7576 - 40;

struct EdgeFile {
  size_t size;
  bool text;
};

const EdgeFile kEdges[] = {
    {0, false},
    {1, false},
    {kOneDatagram - 1, false},
    {kOneDatagram, false},
    {kOneDatagram + 1, false},
    {kBlock, false},
    {kBlock + 1, false},
    {2 * kOneDatagram, false},
    {kOneDatagram, true},
    {kOneDatagram + 1, true},
};

std::string edgeName(const EdgeFile& file) {
  return "edge_" + std::to_string(file.size) + (file.text ? ".txt" : ".bin");
}

class EdgeSizes : public TransferConnectors, public ::testing::WithParamInterface<bool> {};

TEST_P(EdgeSizes, EachArrivesWithItsBytesAndIsListedWithItsSize) {
  std::vector<std::string> contents;
  unsigned pattern = 500;
  for (const EdgeFile& file : kEdges) {
    contents.push_back(makeContents(file.size, pattern++, file.text));
    putFile(edgeName(file), contents.back());
  }
  startBoth();
  const std::string mode = GetParam() ? "Yes" : "No";
  const yix_test::ToolRun run = runTool(
      folder_, documentCommand("edge_*", 300, "<Transactional>" + mode + "</Transactional>"));
  ASSERT_EQ(run.status, 0) << run.out << connectorOutput("FTSend") << connectorOutput("FTReceive");
  for (size_t i = 0; i < std::size(kEdges); ++i) {
    const std::string name = edgeName(kEdges[i]);
    EXPECT_TRUE(holdsBytes(receivePath() + "/" + name, contents[i]));
    EXPECT_TRUE(listedOnce(run.out, name)) << name << "\n" << run.out;
    EXPECT_EQ(listedStatus(run.out, name), "WUB_Success") << name;
    EXPECT_EQ(listedField(run.out, name, "Filesize"), std::to_string(kEdges[i].size)) << name;
  }
  EXPECT_EQ(temporaries(receivePath()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Sets, EdgeSizes, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Transactional" : "FileByFile");
                         });

// A sparse file one byte past 2 GiB arrives whole, and the results and the
// transfer log give its size as it is, not as a negative number.
TEST_F(TransferConnectors, AFileOfTwoGiBAndOneByteIsListedWithItsOwnSize) {
  const std::string size = "2147483649";
  const int fd = open((sendPath() + "/edge_past2g.bin").c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, off_t{2147483648} + 1), 0);
  ASSERT_EQ(pwrite(fd, "end", 3, off_t{2147483648} - 2), 3);
  close(fd);
  startBoth();
  const yix_test::ToolRun run = transfer("edge_past2g.bin", 600);
  EXPECT_EQ(run.status, 0) << run.out << connectorOutput("FTReceive");
  EXPECT_EQ(listedField(run.out, "edge_past2g.bin", "Filesize"), size) << run.out;
  EXPECT_EQ(logged("FTReceiveService", "Filename=edge_past2g.bin Path=" + receivePath() +
                                           " SourceBusSvc=FTSendService Filesize=" + size + "\n"),
            1);
  EXPECT_EQ(std::filesystem::file_size(receivePath() + "/edge_past2g.bin"), 2147483649u);
  std::string tail(3, '\0');
  const int got = open((receivePath() + "/edge_past2g.bin").c_str(), O_RDONLY);
  ASSERT_GE(got, 0);
  EXPECT_EQ(pread(got, tail.data(), 3, off_t{2147483648} - 2), 3);
  close(got);
  EXPECT_EQ(tail, "end");
}

// A sparse file one byte past the largest size sent is refused by its own
// name, saying why; the request it ends lists its other file as not sent,
// and nothing arrives.
TEST_F(TransferConnectors, AFileOfFourGiBIsRefusedSayingWhy) {
  const int fd = open((sendPath() + "/edge_huge.bin").c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, (off_t{4} << 30)), 0);
  close(fd);
  putFile("edge_small.bin", makeContents(1000, 520, false));
  startBoth();
  const yix_test::ToolRun run =
      runTool(folder_, documentCommand("edge_*", 120, "<Transactional>No</Transactional>"));
  EXPECT_NE(run.status, 0) << run.out;
  EXPECT_EQ(listedStatus(run.out, "edge_huge.bin"), "WUB_FileInfoError") << run.out;
  EXPECT_EQ(listedField(run.out, "edge_huge.bin", "ErrorInfo"),
            "files of 4 GiB or more cannot be sent")
      << run.out;
  EXPECT_EQ(listedStatus(run.out, "edge_small.bin"), "WUB_Abort") << run.out;
  EXPECT_TRUE(std::filesystem::is_empty(receivePath()));
}

}  // namespace
}  // namespace ft_process
