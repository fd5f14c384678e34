// Cost of showing cabinets made to exhaust `show`, at growing sizes: a descriptor whose dirs are
// paths of 32,766 components naming the last of 65,535 strings, and a _setup.xml nested ever
// deeper with a parm at every level. Both should grow with the input, not with its square.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/tarvin-cab/cabinet_file.h"
#include "tools/tarvin-cab/descriptor.h"
#include "tools/tarvin-cab/setup_xml.h"
#include "tools/tarvin-cab/show_command.h"

namespace {

std::vector<uint8_t> LongDirsCabinet(int dirs) {
  cecab::Descriptor d;
  d.appName = "App";
  d.provider = "Maker";
  for (uint32_t id = 1; id <= UINT16_MAX; ++id) d.strings.push_back({static_cast<uint16_t>(id), "s"});
  for (int id = 1; id <= dirs; ++id) {
    d.dirs.push_back({static_cast<uint16_t>(id), std::vector<uint16_t>(32766, UINT16_MAX)});
  }
  d.files = {{1, 1, 1, 0, "a.exe"}};
  return cecab::WriteCabinet({{"00Test.000", cecab::WriteDescriptor(d)}, {"00Test.001", {'x'}}});
}

void BM_ShowLongDirs(benchmark::State& state) {
  const std::vector<uint8_t> cabinet = LongDirsCabinet(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(tarvin_cab::DescribeCabinet(cabinet));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * cabinet.size()));
}
BENCHMARK(BM_ShowLongDirs)->Arg(3)->Arg(12)->Arg(48)->Unit(benchmark::kMillisecond);

void BM_ReadDeepSetupXml(benchmark::State& state) {
  const auto depth = static_cast<size_t>(state.range(0));
  std::string xml = "<wap-provisioningdoc>";
  for (size_t i = 0; i < depth; ++i) xml += "<characteristic type=\"k\"><parm name=\"p\"/>";
  for (size_t i = 0; i < depth; ++i) xml += "</characteristic>";
  xml += "</wap-provisioningdoc>";
  for (auto _ : state) benchmark::DoNotOptimize(cecab::ReadSetupXml(xml));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_ReadDeepSetupXml)->Arg(17500)->Arg(70000)->Arg(280000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
