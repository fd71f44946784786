// Writes the seed corpora of the fuzz targets: for each reader a few well-formed files made by
// the program's own writers, so that fuzzing starts from inputs that reach deep into the
// records; for the packed kinds also their payloads, which the targets pack themselves. Beside
// the rich seeds (every effect on, every record kind) are small ones (one plain shape, one
// template, one font): a mutation of a small input runs in a fraction of the time, so a short
// run gets much further into the readers.
// Usage: fuzz_seeds <folder> [<large folder>]; each reader's seeds go to <folder>/<reader>/.
// The large inputs that once cost a reader minutes and gigabytes (hundreds of thousands of
// records, payloads just under their kind's limit) go to <large folder>/<reader>/: they are
// run as they are, too large to be worth mutating.
#include "controls/GradPreset.h"
#include "imaging/BitmapMan.h"
#include "imaging/FontLibFile.h"
#include "imaging/GradData.h"
#include "imaging/PqOutline.h"
#include "imaging/FtLib.h"
#include "imaging/JpegWriter.h"
#include "imaging/PackedFile.h"
#include "imaging/PictureFile.h"
#include "imaging/ResFile.h"
#include "imaging/SImage.h"
#include "platform/Archive.h"
#include "platform/Clipboard.h"
#include "platform/FileIO.h"
#include "scene/ClipFormat.h"
#include "scene/PqBitmap.h"
#include "scene/PqScene.h"
#include "scene/PqShape.h"
#include "scene/PqStyleLib.h"
#include "scene/ShapeLib.h"
#include "scene/StBase.h"
#include "scene/TemplateFile.h"
#include "scene/TmpScene.h"

#include "scene/HostileProjects.h"
#include "scene/OldProjects.h"
#include "support/HostileFiles.h"

#include <json/json.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path root;

// A seed that could not be made is said on standard error; the others are still made.
void Say(const Outcome& o)
{
    if (!o && !o.message.empty()) std::fprintf(stderr, "%s\n", o.Text().c_str());
}

std::string Seed(const std::string& reader, const std::string& name)
{
    fs::create_directories(root / reader);
    return (root / reader / name).string();
}

void Put(const std::string& reader, const std::string& name, const std::string& text)
{
    WriteFileAtomic(Seed(reader, name), std::vector<uint8_t>(text.begin(), text.end()));
}

void Put(const std::string& reader, const std::string& name, const std::vector<uint8_t>& bytes)
{
    WriteFileAtomic(Seed(reader, name), bytes);
}

// Beside each packed seed of the reader, its payload.
void AddPayloads(const std::string& reader, PackKind kind)
{
    for (const fs::directory_entry& e : fs::directory_iterator(root / reader)) {
        if (e.path().extension() == ".payload") continue;
        std::vector<uint8_t> payload;
        if (UnpackFileBuffer(e.path().string(), kind, payload))
            Put(reader, e.path().filename().string() + ".payload", payload);
    }
}

const char kRingPath[] = "[[0,0,0],[1,100,0],[1,100,100],[1,0,100],[0,30,30],[1,30,70],[1,70,70],[1,70,30]]";

std::string ShapeItem(const char* path)
{
    return std::string("{\"typ\":1,\"d\":") + path +
           ",\"clr\":{\"b\":200,\"c\":40,\"d\":10},\"m\":{\"a\":1,\"b\":0,\"c\":0,\"d\":1,\"tx\":5,\"ty\":7}}";
}

Json::Value Parse(const std::string& text)
{
    Json::Value v;
    std::istringstream in(text);
    in >> v;
    return v;
}

// A ring and a curved shape with every effect on, a group of both, and a picture.
void FillDocument(PqGroup& doc)
{
    doc.LoadJson(Parse("{\"obj\":[" + ShapeItem(kRingPath) + "," +
                       ShapeItem("[[0,0,0],[2,50,-40,100,0],[3,120,40,60,90,0,60]]") + "]}"));
    for (PqObj* o : doc.objs) {
        PqShape* s = dynamic_cast<PqShape*>(o);
        if (!s) continue;
        s->stroke.enable = s->outshad.enable = s->inshad.enable = s->outglow.enable = 1;
        s->inglow.enable = s->emboss.enable = 1;
        s->glitter.enable = s->reflect.enable = 1;
        s->grad.fill = FiGradient::kLinear;
    }
    PqGroup* g = static_cast<PqGroup*>(doc.CreateObj(PQO_GROUP));
    doc.objs[0]->CopyTo(g->CreateObj(PQO_SHAPE));
    doc.objs[1]->CopyTo(g->CreateObj(PQO_SHAPE));
    SImage img;
    if (img.Create(6, 4, 0x80336699u)) {
        PqBitmap* b = static_cast<PqBitmap*>(doc.CreateObj(PQO_BITMAP));
        b->SetBitmap(StBase::bitman.AddImage(img), "picture");
    }
}


// One plain shape (a ring, no effects).
void FillSmallDocument(PqGroup& doc) { doc.LoadJson(Parse("{\"obj\":[" + ShapeItem(kRingPath) + "]}")); }

void Projects()
{
    PqScene doc;
    FillDocument(doc);
    Say(doc.Write(Seed("project", "current.ql4")));
    PqScene small;
    FillSmallDocument(small);
    Say(small.Write(Seed("project", "one-shape.ql4")));
    for (int32_t v = 0; v < PqSceneHolder::kVersion; v++) {
        const std::vector<uint8_t> p = OldPayload(v, {});
        PackToFile(p.data(), p.size(), Seed("project", "version" + std::to_string(v) + ".ql4"), PackKinds::Project);
    }
    Put("json", "shapes.json", "{\"obj\":[" + ShapeItem(kRingPath) + ",{\"typ\":0,\"obj\":[" + ShapeItem(kRingPath) +
                                   "]},{\"typ\":2,\"d\":[[0,1,1],[1,9,9]]}]}");
    Put("json", "pattern.json",
        "{\"obj\":[{\"typ\":1,\"d\":" + std::string(kRingPath) +
            ",\"pat\":{\"g\":{\"obj\":[" + ShapeItem(kRingPath) +
            "]}},\"bb\":{\"v0\":{\"x\":0,\"y\":0},\"v1\":{\"x\":100,\"y\":100}}}]}");
}

void Packed()
{
    const std::string text = "payload of a packed data file";
    for (const auto& [name, kind] : {std::pair{"project", PackKinds::Project}, {"style", PackKinds::StyleLib},
                                     {"templates", PackKinds::Templates}, {"fonts", PackKinds::FontLib}})
        Put("packed", std::string(name) + ".dat", PackBuffer(text.data(), text.size(), kind));
}

void Svg()
{
    Put("svg", "shapes.svg",
        "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\">"
        "<g transform=\"translate(10,10) scale(0.5)\"><path d=\"M0 0L50 0Q60 30 50 60C30 80 10 80 0 60Z "
        "m10 10h20v20h-20z\"/><rect x=\"5\" y=\"5\" width=\"20\" height=\"10\" rx=\"2\"/></g>"
        "<circle cx=\"50\" cy=\"50\" r=\"20\"/><ellipse cx=\"20\" cy=\"70\" rx=\"10\" ry=\"5\"/>"
        "<polygon points=\"0,0 10,0 5,8\"/><defs><path d=\"M0 0L1 1\"/></defs></svg>");
}

SImage Picture(int w, int h)
{
    SImage img;
    img.Create(w, h, 0);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) *img.Pixel(x, y) = 0xFF000000u | uint32_t(x * 40) << 16 | uint32_t(y * 60);
    return img;
}

void Pictures()
{
    SImage img = Picture(5, 4);
    PictureFile::WritePng(img, Seed("png", "rgba.png").c_str(), 0, 0);
    img = Picture(5, 4);
    PictureFile::WritePng(img, Seed("png", "rgb.png").c_str(), 1, 0xFFFFFF);
    FILE* f = std::fopen(Seed("jpeg", "rgb.jpg").c_str(), "wb");
    if (f) {
        JpegWriter jw;
        std::vector<uint8_t> row(16 * 3);
        for (size_t i = 0; i < row.size(); i++) row[i] = uint8_t(i * 5);
        if (jw.Begin(f, 16, 16, 75, 1, 72))
            for (int y = 0; y < 16; y++) jw.WriteRow(row.data());
        jw.End();
        std::fclose(f);
    }
    std::vector<ResPicture> res;
    for (const char* name : {"a.png", "b.png"}) {
        const std::vector<uint8_t> png = ReadWholeFile(Seed("png", "rgba.png"));
        res.push_back({name, png});
    }
    Put("resfile", "pictures.res", BuildResPayload(res));
}

void ClipboardData()
{
    auto owned = std::make_unique<MemoryClipboard>();
    MemoryClipboard* clip = owned.get();
    SetClipboardBackend(std::move(owned));
    PqScene doc;
    FillDocument(doc);
    doc.SelectAll(1);
    if (CopyToClipboard(doc))
        if (std::optional<std::vector<uint8_t>> block = clip->Data(kClipFormatName)) Put("clip", "selection.clip", *block);
    SetClipboardBackend(nullptr);
}

void Libraries()
{
    TemplateFile t;
    t.path = Seed("template", "collection.dat");
    for (int i = 0; i < 2; i++) {
        TmpScene* s = t.scenes.push_back(std::make_unique<TmpScene>());
        FillDocument(*s);
        s->marked = i;
    }
    Say(t.Save());
    TemplateFile one;
    one.path = Seed("template", "one-template.dat");
    FillSmallDocument(*one.scenes.push_back(std::make_unique<TmpScene>()));
    Say(one.Save());

    PqStyleLib styles;
    PqScene doc;
    FillDocument(doc);
    for (PqObj* o : doc.objs)
        if (o->type == PQO_SHAPE) o->CopyTo(styles.CreateObj(PQO_SHAPE));
    Say(styles.SaveTo(Seed("stylelib", "styles.dat")));

    ShapeLib shapes;
    shapes.AddCat("Basic");
    if (const PqShape* s = dynamic_cast<const PqShape*>(doc.objs[0])) Say(shapes.AddShape(s->outline, 0));
    Say(shapes.AddShapes({doc.objs[0], doc.objs[1]}, 0));
    Say(shapes.Save(Seed("shapelib", "shapes.dat")));
    ShapeLib oneShape;
    oneShape.AddCat("Basic");
    if (const PqShape* s = dynamic_cast<const PqShape*>(doc.objs[0])) Say(oneShape.AddShape(s->outline, 0));
    Say(oneShape.Save(Seed("shapelib", "one-shape.dat")));

    GradPresetList presets;
    for (const char* name : {"Gold", "Sky"}) {
        auto p = std::make_unique<GradPreset>();
        p->name = name;
        p->gd.AddStop(0, 1, Vec3(1, 0.8f, 0.2f));
        p->gd.AddStop(1, 0.5f, Vec3(0.2f, 0.4f, 1));
        presets.push_back(std::move(p));
    }
    GradPresets::Save(Seed("gradpreset", "gset.dat"), presets);

    Put("settings", "settings.ini", "[Main]\nZoom=3\nName=a b c\n\n[Recent]\nFile1=/tmp/x.ql4\n; note\nbroken line\n");
}

// A font library of the smallest face of the source tree, and a stream of every record kind
// the archive target reads, with the sequence of reads that takes it apart.
void FontsAndRecords()
{
    const std::vector<uint8_t> face = ReadWholeFile(std::string(QUILLANE_FONT_DIR) + "/Poppins-Black.ttf");
    const std::vector<uint8_t> lib = WriteFontLib({{"Poppins-Black.ttf", face}});
    Put("fontlib", "stdfs.dat", PackBuffer(lib.data(), lib.size(), PackKinds::FontLib));

    MemFile mf;
    Archive ar(mf, Archive::Store);
    ar << int16_t(-2) << uint32_t(7) << 1.5f << 2.25 << std::string("name") << Vec3(1, 2, 3) << Mat4::Scale(2);
    GradData gd;
    gd.AddStop(0, 1, Vec3(1, 0, 0));
    gd.AddStop(1, 0.5f, Vec3(0, 0, 1));
    ar << gd;
    SImage img = Picture(3, 2);
    (void)img.Write(ar);
    std::vector<uint8_t> seed = {0, 1, 2, 3, 4, 5, 6, 7};
    const std::vector<uint8_t>& stream = mf.Bytes();
    seed.insert(seed.end(), stream.begin(), stream.end());
    Put("archive", "records.bin", seed);
    seed[7] = 9;  // the picture
    Put("archive", "picture.bin", seed);

    for (const char* name : {"png/rgba.png", "jpeg/rgb.jpg"}) {
        std::vector<uint8_t> file = ReadWholeFile((root / name).string());
        file.insert(file.begin(), uint8_t(name[0] == 'p' ? 0 : 1));
        Put("picture", fs::path(name).filename().string(), file);
    }
}

// The large inputs, made as the tests make them: honest payloads of more records than a
// document holds, in the oldest layout and the current one, and deflated zeros, each claiming
// just under its kind's limit; as projects, clipboard blocks and template collections.
void LargeInputs(const fs::path& large)
{
    const fs::path scratch = large / "scratch.ql4";
    fs::create_directories(large);
    OldRecord old;
    const CopiesLayout legacy = LayoutOfCopies(OldPayload(9, {old}), OldPayload(9, {old, old}));
    const CopiesLayout current = ProjectCopies(
        [] {
            auto s = std::make_unique<PqShape>();
            s->LoadJson(Parse(ShapeItem(kRingPath)));
            return std::unique_ptr<PqObj>(std::move(s));
        },
        scratch.string());
    fs::remove(scratch);
    const auto put = [&](const char* reader, const char* name, const std::vector<uint8_t>& bytes) {
        fs::create_directories(large / reader);
        if (!bytes.empty()) WriteFileAtomic((large / reader / name).string(), bytes);
    };
    const std::pair<const char*, PackKind> kinds[] = {
        {"project", PackKinds::Project}, {"clip", PackKinds::Clipboard}, {"template", PackKinds::Templates}};
    for (const auto& [reader, kind] : kinds) {
        const bool collection = kind.magic == PackKinds::Templates.magic;
        const CopiesLayout l = collection ? InTemplateCollection(legacy) : legacy;
        const CopiesLayout c = collection ? InTemplateCollection(current) : current;
        put(reader, "old-records-150k", PackedCopies(l, 150000, kind));
        put(reader, "old-records-near-limit", PackedCopies(l, MostCopies(l, kind), kind));
        put(reader, "shapes-near-limit", PackedCopies(c, MostCopies(c, kind), kind));
        const uint32_t mib = 1u << 20;
        put(reader, "zeros-near-limit",
            PackedRepeats(kind, kind.limit - 1, {{std::vector<uint8_t>(mib), kind.limit / mib - 1}, {std::vector<uint8_t>(mib - 1), 1}}));
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: fuzz_seeds <folder> [<large folder>]\n");
        return 2;
    }
    root = argv[1];
    FtLib::InitLibrary();
    Projects();
    Packed();
    Svg();
    Pictures();
    ClipboardData();
    Libraries();
    FontsAndRecords();
    const std::pair<const char*, PackKind> packed[] = {
        {"project", PackKinds::Project},    {"clip", PackKinds::Clipboard},   {"template", PackKinds::Templates},
        {"stylelib", PackKinds::StyleLib},  {"shapelib", PackKinds::ShapeLib}, {"gradpreset", PackKinds::GradSet},
        {"fontlib", PackKinds::FontLib},
    };
    for (const auto& [reader, kind] : packed) AddPayloads(reader, kind);
    if (argc == 3) LargeInputs(argv[2]);
    return 0;
}
