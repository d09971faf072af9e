#include "platform/sdl/presenter_choice.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

struct ChoiceName {
  const char* name;
  PresenterChoice choice;
};
constexpr ChoiceName kChoices[] = {{"auto", PresenterChoice::Auto},
                                   {"software", PresenterChoice::Software},
                                   {"gpu", PresenterChoice::Gpu}};

// Renderer strings of OpenGL drivers that draw on the CPU, lower case.
constexpr const char* kSoftwareRasterisers[] = {"llvmpipe", "softpipe", "swrast",
                                                "software rasterizer"};

// Device nodes of a GPU's driver: the kernel's DRM nodes, or NVIDIA's own.
constexpr const char* kGpuNodeFolder = "/dev/dri";
constexpr const char* kGpuNodePrefixes[] = {"renderD", "card"};
constexpr const char* kNvidiaNode = "/dev/nvidia0";

using GlGetString = const GLubyte*(APIENTRY*)(GLenum);

// Whether the machine has a GPU's device node at all. Asking OpenGL loads
// its driver, and Mesa's software one (LLVM and a pool of drawing threads,
// some 60 MB) stays loaded after the answer: without a GPU, that is not
// worth finding out.
bool hasGpuNode() {
#ifdef __linux__
  std::error_code failed;
  if (std::filesystem::exists(kNvidiaNode, failed)) return true;
  for (const auto& entry : std::filesystem::directory_iterator(kGpuNodeFolder, failed)) {
    const std::string name = entry.path().filename().string();
    for (const char* prefix : kGpuNodePrefixes)
      if (name.rfind(prefix, 0) == 0) return true;
  }
  return false;
#else
  return true;  // no cheap way to tell: ask OpenGL
#endif
}

}  // namespace

bool parsePresenterChoice(const char* text, PresenterChoice& choice) {
  choice = PresenterChoice::Auto;
  if (!text || !*text) return true;
  for (const ChoiceName& c : kChoices) {
    if (std::strcmp(text, c.name) == 0) {
      choice = c.choice;
      return true;
    }
  }
  return false;
}

PresenterChoice presenterChoiceFromEnvironment() {
  PresenterChoice choice = PresenterChoice::Auto;
  const char* asked = std::getenv("KEMBRIK_RENDERER");
  if (!parsePresenterChoice(asked, choice))
    std::fprintf(stderr, "kembrik: KEMBRIK_RENDERER=%s is not auto, software or gpu; taking auto\n",
                 asked);
  return choice;
}

bool isSoftwareRasteriser(const std::string& glRenderer) {
  std::string lower = glRenderer;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return std::any_of(std::begin(kSoftwareRasterisers), std::end(kSoftwareRasterisers),
                     [&](const char* name) { return lower.find(name) != std::string::npos; });
}

std::string openGlRenderer() {
  SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!probe) return {};
  std::string renderer;
  if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
    auto getString = reinterpret_cast<GlGetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* text = getString ? getString(GL_RENDERER) : nullptr;
    if (text) renderer = reinterpret_cast<const char*>(text);
    SDL_GL_DeleteContext(context);
  }
  SDL_DestroyWindow(probe);
  return renderer;
}

bool openGlHasGpu() {
  if (!hasGpuNode()) return false;
  const std::string renderer = openGlRenderer();
  return !renderer.empty() && !isSoftwareRasteriser(renderer);
}
