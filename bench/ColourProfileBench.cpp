// SPDX-License-Identifier: MIT
// What a colour profile costs a 12-megapixel load: the same camera-like
// JPEG without a profile and with a Display P3 one, decoded whole, and the
// conversion alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../tests/image/support/ProfileFixtures.h"
#include "BenchPictures.h"
#include "image/ByteStream.h"
#include "image/ColourProfile.h"
#include "image/Picture.h"
#include "session/EditingSession.h"

namespace {

const std::vector<uint8_t>& CameraJpeg() {
    static const std::vector<uint8_t> bytes = [] {
        const auto photo = bench::MakeCameraPicture(4000, 3000);
        CMemStream out;
        photo->SetJpegQuality(90);
        photo->Encode(out, kFormatJpeg);
        return out.Data();
    }();
    return bytes;
}

void BM_Load12MPJpeg(benchmark::State& state) {
    const bool withProfile = state.range(0) != 0;
    const std::vector<uint8_t> file =
        withProfile ? fixtures::WithJpegProfile(CameraJpeg(), fixtures::DisplayP3Profile()) : CameraJpeg();
    for (auto _ : state) {
        CMemStream stream(file.data(), file.size());
        CPicture picture;
        picture.Decode(stream, kFormatJpeg);
        benchmark::DoNotOptimize(picture.GetRow(0));
    }
    state.SetLabel(withProfile ? "Display P3 profile" : "no profile");
}
BENCHMARK(BM_Load12MPJpeg)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The two files on disk, for the editor's own load (removed at exit).
class ProfileFolder {
public:
    static const std::string& Path() {
        static ProfileFolder folder;
        return folder.m_path;
    }

private:
    ProfileFolder() {
        char name[] = "/tmp/vexlor-bench-profile-XXXXXX";
        if (!mkdtemp(name)) return;
        m_path = std::string(name) + "/";
        Write("plain.jpg", CameraJpeg());
        Write("p3.jpg", fixtures::WithJpegProfile(CameraJpeg(), fixtures::DisplayP3Profile()));
    }
    ~ProfileFolder() {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    void Write(const char* file, const std::vector<uint8_t>& bytes) {
        FILE* f = std::fopen((m_path + file).c_str(), "wb");
        if (f == nullptr) return;
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    std::string m_path;
};

// A click on a 12 MP photo in the strip, for a screen drawn at the photo's
// detail (1080 x 2400: decoded whole, working picture made) and for one of
// the small screens (decoded straight to the fitted size).
void BM_LoadForEditing12MP(benchmark::State& state) {
    const bool withProfile = state.range(2) != 0;
    const std::string path = ProfileFolder::Path() + (withProfile ? "p3.jpg" : "plain.jpg");
    EditingSession session;
    session.ApplyScreenSize(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
    for (auto _ : state) {
        session.LoadPicture(path);
        benchmark::DoNotOptimize(session.Loaded());
    }
    state.SetLabel(withProfile ? "Display P3 profile" : "no profile");
}
BENCHMARK(BM_LoadForEditing12MP)
    ->Args({1080, 2400, 0})
    ->Args({1080, 2400, 1})
    ->Args({352, 416, 0})
    ->Args({352, 416, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ConvertFromP3(benchmark::State& state) {
    const auto photo = bench::MakeCameraPicture(4000, 3000);
    const std::vector<uint8_t> p3 = fixtures::DisplayP3Profile();
    for (auto _ : state) ConvertFromProfile(*photo, p3.data(), p3.size());
}
BENCHMARK(BM_ConvertFromP3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
