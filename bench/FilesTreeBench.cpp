// The Files pane on a project of 100,000 files: opening a folder of 10,000 entries (reading,
// sorting, the rows flattened and their texts made, as the pane shows them). The rest of the
// tree is never read, so its size does not count; folders_read says how many were.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/FilesTree.h"

namespace
{
namespace fs = std::filesystem;

// /tmp/tarnel-bench-files: big/ with 10,000 entries (1,000 of them folders), and 90 folders
// of 1,000 files each; made once.
const std::string& Project()
{
    static const std::string s_root = []
    {
        const std::string root = "/tmp/tarnel-bench-files";
        if (fs::exists(root + "/done"))
            return root;
        fs::remove_all(root);
        fs::create_directories(root + "/big");
        for (int i = 0; i < 10000; ++i)
        {
            const std::string name = root + "/big/Entry" + std::to_string((i * 7919) % 10000);
            if (i % 10 == 0)
                fs::create_directory(name);
            else
                std::ofstream(name + ".pm");
        }
        for (int d = 0; d < 90; ++d)
        {
            const std::string folder = root + "/other" + std::to_string(d);
            fs::create_directory(folder);
            for (int i = 0; i < 1000; ++i)
                std::ofstream(folder + "/f" + std::to_string(i) + ".pl");
        }
        std::ofstream(root + "/done");
        return root;
    }();
    return s_root;
}

void BM_ExpandFolderOf10000(benchmark::State& state)
{
    const std::string& root = Project();
    std::size_t shown = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        CFilesTree tree;
        tree.SetRoot(root);
        const int row = tree.FindRow(root + "/big");
        state.ResumeTiming();
        tree.Expand(row);
        std::size_t bytes = 0;
        for (int i = 0; i < tree.GetRowCount(); ++i)
            bytes += tree.RowText(i).size();
        benchmark::DoNotOptimize(bytes);
        shown = static_cast<std::size_t>(tree.GetRowCount());
        state.counters["folders_read"] = static_cast<double>(tree.ShownFolders().size());
    }
    state.counters["rows"] = static_cast<double>(shown);
}
BENCHMARK(BM_ExpandFolderOf10000)->Unit(benchmark::kMillisecond);

// A watch's report on the open folder of 10,000: read again, what is open kept.
void BM_RefreshFolderOf10000(benchmark::State& state)
{
    const std::string& root = Project();
    CFilesTree tree;
    tree.SetRoot(root);
    tree.Expand(tree.FindRow(root + "/big"));
    for (auto _ : state)
        benchmark::DoNotOptimize(tree.Refresh(root + "/big"));
}
BENCHMARK(BM_RefreshFolderOf10000)->Unit(benchmark::kMillisecond);
} // namespace
