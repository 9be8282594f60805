// Contact sheet of the game's art, rasterised by the same SDL2_image/nanosvg path the game
// uses at start-up. Every sprite of art.json is drawn at density 1 and 2 on a grey checker;
// problems (missing file, unparsable SVG, wrong size, empty picture, bad slice) are listed
// and make the exit code non-zero.
//
//   art_sheet <art.json> <out.png> [name-prefix,...] [--zoom N] [--each DIR]
//
// --each also writes every selected sprite at density 1 as DIR/<name>.png.
//
// Pictures taller or wider than 600 px are shown scaled down on the sheet (they are still
// rasterised and checked at full size).

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The manifest in its own order, so the sheet lists the sprites as the file does.
using Json = nlohmann::ordered_json;

// A field's number, or 0 when it is missing or not a number.
double Number(const Json& o, const char* key) {
    // Zero stands for "absent" here, so callers reject a missing field and a zero one with the
    // same test.
    const auto it = o.find(key);
    return it != o.end() && it->is_number() ? it->get<double>() : 0.0;
}

// ---- drawing helpers ----
using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// The deleter travels inside the pointer, so each surface is freed with SDL_FreeSurface when its
// owner goes out of scope. RGBA32 means the bytes R, G, B, A in memory order on either endianness.
SurfacePtr NewSurface(int w, int h) {
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32),
                      SDL_FreeSurface);
}

// Fills `r` with alternating grey squares of 8 pixels, so that the transparent parts of a sprite
// drawn over it can be told from grey paint.
void Checker(SDL_Surface* dst, const SDL_Rect& r) {
    const Uint32 a = SDL_MapRGB(dst->format, 0x80, 0x80, 0x80);
    const Uint32 b = SDL_MapRGB(dst->format, 0x9a, 0x9a, 0x9a);
    for (int y = 0; y < r.h; y += 8)
        for (int x = 0; x < r.w; x += 8) {
            // The last column and row are cut to the rectangle: a width of 20 gives squares 8, 8
            // and 4 wide.
            SDL_Rect c{r.x + x, r.y + y, std::min(8, r.w - x), std::min(8, r.h - y)};
            SDL_FillRect(dst, &c, ((x / 8 + y / 8) % 2) ? a : b);
        }
}

// True as soon as one pixel has an alpha above 8 of 255, so a barely visible haze still counts as
// empty. It reads byte 3 of each 4-byte pixel, so the surface must be RGBA32; main converts before
// calling.
bool Opaque(SDL_Surface* s) {
    SDL_LockSurface(s);
    bool any = false;
    for (int y = 0; y < s->h && !any; ++y) {
        // Rows are stepped by the pitch because it may be larger than 4 * width.
        const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x)
            if (row[x * 4 + 3] > 8) {
                any = true;
                break;
            }
    }
    SDL_UnlockSurface(s);
    return any;
}

// One sprite at both densities: image[0] is density 1 and image[1] density 2. A slot stays null
// when rasterising failed, and main keeps just the pieces that have both.
struct Piece {
    std::string name;
    SurfacePtr image[2] = {SurfacePtr(nullptr, SDL_FreeSurface),
                           SurfacePtr(nullptr, SDL_FreeSurface)};
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: %s <art.json> <out.png> [prefix,...] [--zoom N] [--each DIR]\n",
                     argv[0]);
        return 2;
    }
    const std::string manifestPath = argv[1];
    const std::string outPath = argv[2];
    std::vector<std::string> prefixes;
    int zoom = 1;
    std::string eachDir;
    for (int i = 3; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--zoom" && i + 1 < argc) {
            // atoi gives 0 for text that is not a number, which the max turns into a zoom of 1.
            zoom = std::max(1, std::atoi(argv[++i]));
            continue;
        }
        if (a == "--each" && i + 1 < argc) {
            eachDir = argv[++i];
            continue;
        }
        // Any other argument is a comma list of name prefixes. Empty parts are dropped, and
        // several lists add up.
        std::stringstream ss(a);
        std::string p;
        while (std::getline(ss, p, ','))
            if (!p.empty()) prefixes.push_back(p);
    }

    std::ifstream in(manifestPath, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", manifestPath.c_str());
        return 1;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    const std::string text = buf.str();
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::parse_error& e) {
        std::fprintf(stderr, "%s: %s\n", manifestPath.c_str(), e.what());
        return 1;
    }
    // Sprite files are looked up beside the manifest: "assets/art.json" gives "assets", a bare
    // "art.json" gives ".".
    const std::string dir = manifestPath.find('/') == std::string::npos
                                ? std::string(".")
                                : manifestPath.substr(0, manifestPath.find_last_of('/'));

    // No SDL subsystem is started, since surfaces need no window or display. The PNG support is
    // for saving.
    if (SDL_Init(0) != 0 || IMG_Init(IMG_INIT_PNG) == 0) {
        std::fprintf(stderr, "SDL init failed: %s\n", SDL_GetError());
        return 1;
    }

    int problems = 0;
    // Counts and carries on, so one run lists the problems of all sprites; the exit code comes
    // from the count.
    auto problem = [&](const std::string& name, const std::string& what) {
        ++problems;
        std::fprintf(stderr, "PROBLEM %s: %s\n", name.c_str(), what.c_str());
    };

    if (Number(root, "pixels_per_unit") <= 0) problem("art.json", "pixels_per_unit missing");
    const auto sprites = root.find("sprites");
    if (sprites == root.end() || !sprites->is_object()) {
        std::fprintf(stderr, "art.json has no sprites object\n");
        return 1;
    }

    std::vector<Piece> pieces;
    for (const auto& [name, e] : sprites->items()) {
        const auto file = e.find("file");
        const double w = Number(e, "width"), h = Number(e, "height");
        // Without a file and a positive size nothing can be rasterised, so the entry is skipped. A
        // bad pivot or slice below is just reported and the sprite is still drawn.
        if (file == e.end() || !file->is_string() || w <= 0 || h <= 0) {
            problem(name, "entry needs file, width and height");
            continue;
        }
        const auto pivot = e.find("pivot");
        if (pivot == e.end() || !pivot->is_array() || pivot->size() != 2)
            problem(name, "pivot must be [x, y]");
        const int W = static_cast<int>(w), H = static_cast<int>(h);
        if (const auto slice = e.find("slice"); slice != e.end()) {
            if (!slice->is_array() || slice->size() != 4) {
                problem(name, "slice must be [l, t, r, b]");
            } else {
                auto side = [&](std::size_t i) {
                    const Json& v = (*slice)[i];
                    return v.is_number() ? v.get<double>() : 0.0;
                };
                const double l = side(0), t = side(1), r = side(2), b = side(3);
                // The borders must leave at least one pixel between them: at width 64, left 32 and
                // right 32 are refused, 31 and 32 pass.
                if (l < 0 || t < 0 || r < 0 || b < 0 || l + r >= W || t + b >= H)
                    problem(name, "slice borders leave no middle");
            }
        }
        // The prefixes decide what goes on the sheet, not what is checked: unselected sprites are
        // still rasterised and their problems reported.
        bool wanted = prefixes.empty();
        for (const auto& p : prefixes)
            if (name.rfind(p, 0) == 0) wanted = true;

        Piece piece;
        piece.name = name;
        // The SVG is rasterised afresh for each density instead of enlarging the first picture. A
        // failure leaves the loop, since the other density is of no use alone.
        for (int d = 1; d <= 2; ++d) {
            const std::string path = dir + "/" + file->get<std::string>();
            SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
            if (!rw) {
                problem(name, "cannot open " + path);
                break;
            }
            // The loader does not close the stream it reads, so it is closed here whether or not
            // it gave a picture.
            SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, W * d, H * d);
            SDL_RWclose(rw);
            if (!raw) {
                problem(name, std::string("not rasterised: ") + IMG_GetError());
                break;
            }
            // The conversion makes a new surface in the byte layout Opaque needs, so the raw one
            // is freed right after it.
            SurfacePtr img(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0),
                           SDL_FreeSurface);
            SDL_FreeSurface(raw);
            // The loader keeps the drawing's proportions, so a 100x50 drawing declared as 100x100
            // comes out 100x50 and is caught here.
            if (img->w != W * d || img->h != H * d)
                problem(name, "density " + std::to_string(d) + " gives " + std::to_string(img->w) +
                                  "x" + std::to_string(img->h) + ", expected " +
                                  std::to_string(W * d) + "x" + std::to_string(H * d));
            if (!Opaque(img.get())) problem(name, "picture is empty");
            piece.image[d - 1] = std::move(img);
        }
        if (wanted && piece.image[0] && piece.image[1]) pieces.push_back(std::move(piece));
    }

    // shelf layout: each piece shows its density-1 and density-2 pictures side by side
    const int gap = 10, maxRow = 1400, maxShown = 600;
    // Where a piece goes on the sheet, and the shown sizes of its density-1 and density-2
    // pictures.
    struct Place {
        int x, y, w1, h1, w2, h2;
    };
    std::vector<Place> places;
    int x = gap, y = gap, rowH = 0, sheetW = 0;
    for (const auto& p : pieces) {
        // Gives the shown size of a picture after zoom and the size cap. At zoom 1 a 1200x300
        // picture has `big` 1200 and becomes 600x150; both sides are divided by the same `big`,
        // which keeps the proportions.
        auto fit = [&](SDL_Surface* s, int& w, int& h) {
            w = s->w * zoom;
            h = s->h * zoom;
            const int big = std::max(w, h);
            if (big > maxShown * zoom) {
                w = w * maxShown * zoom / big;
                h = h * maxShown * zoom / big;
            }
        };
        Place pl{};
        fit(p.image[0].get(), pl.w1, pl.h1);
        fit(p.image[1].get(), pl.w2, pl.h2);
        const int w = pl.w1 + gap / 2 + pl.w2, h = std::max(pl.h1, pl.h2);
        // A piece that would cross the row limit starts a new row. The `x > gap` test lets a piece
        // wider than a whole row stay where it is when the row is still empty.
        if (x + w + gap > maxRow && x > gap) {
            x = gap;
            y += rowH + gap;
            rowH = 0;
        }
        pl.x = x;
        pl.y = y;
        places.push_back(pl);
        x += w + gap;
        rowH = std::max(rowH, h);
        // `x` already includes the gap after the piece, so the sheet width has its right margin.
        sheetW = std::max(sheetW, x);
    }
    const int sheetH = y + rowH + gap;
    // An empty selection has a sheet width of 0, so it ends before a surface is made.
    if (pieces.empty()) {
        std::fprintf(stderr, "no sprite selected\n");
        return problems ? 1 : 0;
    }
    SurfacePtr sheet = NewSurface(sheetW, sheetH);
    SDL_FillRect(sheet.get(), nullptr, SDL_MapRGB(sheet->format, 0x30, 0x30, 0x38));
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Place& pl = places[i];
        SDL_Rect r1{pl.x, pl.y, pl.w1, pl.h1};
        SDL_Rect r2{pl.x + pl.w1 + gap / 2, pl.y, pl.w2, pl.h2};
        for (int d = 0; d < 2; ++d) {
            SDL_Rect r = d == 0 ? r1 : r2;
            Checker(sheet.get(), r);
            SDL_Surface* img = pieces[i].image[d].get();
            // Blending lets the checker show through transparent pixels; a plain copy would
            // overwrite it.
            SDL_SetSurfaceBlendMode(img, SDL_BLENDMODE_BLEND);
            // Unscaled pictures are copied pixel for pixel, so the sheet shows exactly what was
            // rasterised.
            if (r.w == img->w && r.h == img->h)
                SDL_BlitSurface(img, nullptr, sheet.get(), &r);
            else
                SDL_BlitScaled(img, nullptr, sheet.get(), &r);
        }
        std::printf("%-24s at %d,%d\n", pieces[i].name.c_str(), pl.x, pl.y);
        // The single files hold the density-1 picture itself, without checker, zoom or size cap. A
        // failed write counts as a problem but the sheet is still finished.
        if (!eachDir.empty()) {
            const std::string path = eachDir + "/" + pieces[i].name + ".png";
            if (IMG_SavePNG(pieces[i].image[0].get(), path.c_str()) != 0)
                problem(pieces[i].name, "cannot write " + path);
        }
    }
    if (IMG_SavePNG(sheet.get(), outPath.c_str()) != 0) {
        std::fprintf(stderr, "cannot write %s: %s\n", outPath.c_str(), IMG_GetError());
        return 1;
    }
    std::printf("%zu sprites on %s (%dx%d), %d problem(s)\n", pieces.size(), outPath.c_str(),
                sheetW, sheetH, problems);
    IMG_Quit();
    SDL_Quit();
    return problems ? 1 : 0;
}
