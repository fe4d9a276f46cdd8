/*
 * Draws frames through an SDL renderer in a desktop window. Create starts video, opens the window
 * and makes the renderer; Present converts the vertices to SDL's form and issues one geometry call
 * per batch. Each texture carries its own upload in its backend slot, made by Uploaded and reused
 * while the renderer and the pixel version still match. Uploads share a flag with the window,
 * which the destructor clears before it destroys the renderer, so textures may be released before
 * or after the window.
 */
#include "engine/render/WindowOutput.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// What a Texture's backend slot holds: the uploaded texture, and whether its renderer still
// lives (a texture may outlive the window).
struct Upload {
    SDL_Texture* texture;
    // Each window has its own flag, so comparing the pointers also tells which renderer made the
    // upload.
    std::shared_ptr<bool> rendererAlive;
};

void ReleaseUpload(void* handle) {
    auto* u = static_cast<Upload*>(handle);
    // Destroying a renderer frees its textures, so destroying one afterwards would free it twice.
    // The record itself is deleted either way.
    if (*u->rendererAlive) SDL_DestroyTexture(u->texture);
    delete u;
}

Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f);
}

}  // namespace

struct WindowOutput::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    // Kept between frames so that its memory is reused.
    std::vector<SDL_Vertex> vertices;

    SDL_Texture* Uploaded(const Texture& t);
};

SDL_Texture* WindowOutput::Impl::Uploaded(const Texture& t) {
    auto* u = static_cast<Upload*>(t.backendHandle);
    // The release function serves as a type tag: the handle is read as an Upload only once it is
    // known to be one.
    if (u && t.backendRelease == &ReleaseUpload && u->rendererAlive == alive &&
        t.backendVersion == t.Version())
        return u->texture;
    if (t.backendHandle && t.backendRelease) t.backendRelease(t.backendHandle);
    // Cleared before anything below can fail; otherwise the texture would keep a freed handle and
    // release it again.
    t.backendHandle = nullptr;
    // This may read the picture file if the CPU copy was dropped.
    const Bitmap& img = t.Pixels();
    if (img.Empty()) return nullptr;
    SDL_Texture* tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                         img.width, img.height);
    if (!tex) {
        Log::Error("Texture upload failed for " + t.Name() + ": " + SDL_GetError());
        return nullptr;
    }
    // The last argument is the row length in bytes: 100 pixels make 400.
    SDL_UpdateTexture(tex, nullptr, img.rgba.data(), img.width * 4);
    t.DropPixels();  // the renderer holds them now
    t.backendHandle = new Upload{tex, alive};
    t.backendRelease = &ReleaseUpload;
    t.backendVersion = t.Version();
    return tex;
}

std::unique_ptr<WindowOutput> WindowOutput::Create(const std::string& title, int width,
                                                   int height) {
    auto impl = std::make_unique<Impl>();
    // Video may be started already (by the check that a window can be seen): it is then taken
    // over as it is, not started a second time, and stopped with the window either way.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        // Impl closes nothing by itself, so returning here makes no quit call for a start that
        // failed.
        Log::Error(std::string("Cannot start video: ") + SDL_GetError());
        return nullptr;
    }
    // Asks for linear filtering. SDL reads the hint when a texture is created, so it has to be set
    // before the first upload.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (impl->window)
        impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_PRESENTVSYNC);
    // Also catches a failed window, since the renderer then stays null.
    if (!impl->renderer) {
        Log::Error(std::string("Cannot open the window: ") + SDL_GetError());
        WindowOutput discard(std::move(impl));  // closes what was opened
        return nullptr;
    }
    // The constructor is private, out of reach of std::make_unique.
    return std::unique_ptr<WindowOutput>(new WindowOutput(std::move(impl)));
}

WindowOutput::WindowOutput(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

WindowOutput::~WindowOutput() {
    *impl_->alive = false;  // the renderer frees its textures with it
    if (impl_->renderer) SDL_DestroyRenderer(impl_->renderer);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int WindowOutput::Width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    return w;
}

int WindowOutput::Height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    return h;
}

uint32_t WindowOutput::WindowId() const {
    return SDL_GetWindowID(impl_->window);
}

bool WindowOutput::Prepare(const Texture& texture) {
    // Any upload counts here, even an outdated one; Present renews that when it draws the texture.
    if (texture.backendHandle) return false;
    return impl_->Uploaded(texture) != nullptr;
}

void WindowOutput::Present(const DrawList& list, Color clear) {
    SDL_Renderer* r = impl_->renderer;
    int h = Height();
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawColor(r, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), ToByte(clear.a));
    SDL_RenderClear(r);
    auto& sv = impl_->vertices;
    sv.resize(list.Vertices().size());
    for (size_t i = 0; i < sv.size(); ++i) {
        const Vertex& v = list.Vertices()[i];
        // SDL's y runs down from the top: in a window 960 high, y = 100 becomes 860.
        sv[i] = {{v.pos.x, h - v.pos.y},
                 {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)},
                 {v.uv.x, v.uv.y}};
    }
    for (const DrawList::Batch& b : list.Batches()) {
        SDL_BlendMode mode =
            b.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        SDL_Texture* tex = b.texture ? impl_->Uploaded(*b.texture) : nullptr;
        // Drawing on with a null texture would show plain coloured shapes in its place.
        if (b.texture && !tex) continue;
        // SDL takes the blend mode from the texture when there is one, else from the renderer. It
        // is set for each batch because batches may share a texture but blend differently.
        if (tex)
            SDL_SetTextureBlendMode(tex, mode);
        else
            SDL_SetRenderDrawBlendMode(r, mode);
        if (b.clip.w > 0) {
            PixelClip px = PixelClip::Of(b.clip, h);
            if (px.Empty()) continue;  // an empty SDL clip rectangle would clip nothing
            // The far edges are exclusive: x0 = 10 and x1 = 30 make a width of 20.
            SDL_Rect c{px.x0, px.y0, px.x1 - px.x0, px.y1 - px.y0};
            SDL_RenderSetClipRect(r, &c);
        } else {
            // Without this, the clip of an earlier batch would carry over.
            SDL_RenderSetClipRect(r, nullptr);
        }
        // Indices count from the start of the whole list, so every batch passes all the vertices.
        SDL_RenderGeometry(r, tex, sv.data(), static_cast<int>(sv.size()),
                           list.Indices().data() + b.firstIndex, b.indexCount);
    }
    SDL_RenderPresent(r);
}

}  // namespace engine
