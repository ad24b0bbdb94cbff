#include "render/shaders.hpp"

namespace render::shaders {

// sRGB encoding through three square roots (within half a percent of the exact curve, and far
// cheaper than pow on a software rasteriser), and a soft shoulder above 0.8 that keeps bright lit
// sides and the Sun from clipping to flat white while leaving everything below untouched.
#define ORRERY_GLSL_COMMON                                                                 \
  "uniform float u_dim;\n" /* the veil of a panel over the scene, folded in: 1 for none */ \
  "vec3 encodeSrgb(vec3 c) {\n"                                                            \
  "  c = clamp(c, 0.0, 1.0);\n"                                                            \
  "  vec3 s1 = sqrt(c), s2 = sqrt(s1), s3 = sqrt(s2);\n"                                   \
  "  return clamp(0.585122381 * s1 + 0.783140355 * s2 - 0.368262736 * s3, 0.0, 1.0);\n"    \
  "}\n"                                                                                    \
  "vec3 shoulder(vec3 c) {\n"                                                              \
  "  vec3 over = max(c - 0.8, 0.0);\n"                                                     \
  "  return min(c, vec3(0.8)) + 0.2 * over / (over + 0.2);\n"                              \
  "}\n"

// Bodies, rings and cut faces share one vertex stage: world position, normal and tangent for
// per-pixel light, the model's own position for what is worked out in its frame.
const char* const kBodyVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_tangent;
layout(location = 3) in vec2 a_uv;
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform mat4 u_viewProj;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_tangent;
out vec2 v_uv;
out vec3 v_local;
void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  v_world = world.xyz;
  v_normal = u_normalMatrix * a_normal;
  v_tangent = vec4(mat3(u_model) * a_tangent.xyz, a_tangent.w);
  v_uv = a_uv;
  v_local = a_position;
  gl_Position = u_viewProj * world;
}
)";

#define ORRERY_GLSL_LIGHTS                                                                     \
  "uniform vec4 u_lightPos[4];\n" /* w 0: direction towards the light; 1: where it is */       \
  "uniform vec3 u_lightColor[4];\n"                                                            \
  "uniform int u_lightCount;\n" /* of the LIGHTS the program is built for, those that shine */ \
  "uniform vec3 u_ambient;\n"                                                                  \
  "uniform vec3 u_cameraPos;\n"                                                                \
  "uniform vec4 u_viewDir;\n" /* xyz towards the camera; w 1 for orthographic */               \
  "vec3 toLight(int i, vec3 p) {\n"                                                            \
  "  return u_lightPos[i].w > 0.5 ? normalize(u_lightPos[i].xyz - p) : u_lightPos[i].xyz;\n"   \
  "}\n"                                                                                        \
  "vec3 toViewer(vec3 p) {\n"                                                                  \
  "  return u_viewDir.w > 0.5 ? u_viewDir.xyz : normalize(u_cameraPos - p);\n"                 \
  "}\n"

// The bodies' programs: a star's, which shines by itself (EMISSIVE), and lit ones, one for each
// set of the layers that read a map of their own (NIGHT, CLOUDS, RELIEF, RING_SHADOW), so that
// no pixel samples a map its body lacks: a software rasteriser works out both ways of every
// branch, a texture read in the way not taken too. What is worked out from what is read anyway
// (glint on water, a rim of air) is taken as bits of `u_features`, so that the bodies' dozen
// mixes of layers need a few programs, each of which holds a megabyte and more of generated
// code. The lit programs are built for at most two lights or for four (LIGHTS), their loops
// unrolled, each light past the first behind a branch on `u_lightCount`, which costs a scene of
// fewer lights some arithmetic: a loop bounded by a uniform would cost it as much.
const char* const kBodyFragment = ORRERY_GLSL_COMMON ORRERY_GLSL_LIGHTS R"(
in vec3 v_world;
in vec3 v_normal;
in vec4 v_tangent;
in vec2 v_uv;
in vec3 v_local;
uniform sampler2D u_map;
uniform sampler2D u_night;
uniform sampler2D u_clouds;
uniform sampler2D u_normalMap;
uniform sampler2D u_ringMap;
uniform vec3 u_tint;
uniform int u_features;     // 8 glint, 16 air
uniform float u_glint;      // sun glint on water
uniform vec2 u_cloudShift;
uniform vec4 u_emissive;    // x strength, y limb darkening
uniform vec4 u_atmosphere;  // rgb colour, a thickness
uniform vec4 u_ring;        // x inner, y outer radius in world units
uniform vec3 u_ringCenter;
uniform vec3 u_ringNormal;
out vec4 o_color;

bool has(int feature) {
  return (u_features & feature) != 0;
}

#ifdef RING_SHADOW
// The share of light that passes the ring on its way from the Sun to this point.
float ringShadow(vec3 p, vec3 l) {
  float facing = dot(l, u_ringNormal);
  if (abs(facing) < 1e-4) return 1.0;
  float t = dot(u_ringCenter - p, u_ringNormal) / facing;
  if (t <= 0.0) return 1.0;
  float r = length(p + l * t - u_ringCenter);
  if (r < u_ring.x || r > u_ring.y) return 1.0;
  float a = texture(u_ringMap, vec2((r - u_ring.x) / (u_ring.y - u_ring.x), 0.5)).a;
  return 1.0 - 0.9 * a;
}
#endif

void main() {
  vec3 geometric = normalize(v_normal);
  vec3 v = toViewer(v_world);
  vec3 albedo = texture(u_map, v_uv).rgb * u_tint;
#ifdef EMISSIVE
  // A star: its own light, darker towards the limb where we look through cooler layers.
  float mu = max(dot(geometric, v), 0.0);
  float limb = 1.0 - u_emissive.y * (1.0 - sqrt(mu));
  vec3 light = albedo * u_emissive.x * limb;
  // The hot middle of the disc whitens; the cooler limb keeps its orange.
  light += vec3(max(light.g - 0.55, 0.0) * 0.6);
  o_color = vec4(encodeSrgb(shoulder(light)) * u_dim, 1.0);
#else
  vec3 n = geometric;
#ifdef RELIEF
  vec3 t = normalize(v_tangent.xyz - geometric * dot(geometric, v_tangent.xyz));
  vec3 b = cross(geometric, t) * v_tangent.w;
  vec3 m = texture(u_normalMap, v_uv).xyz * 2.0 - 1.0;
  n = normalize(t * m.x + b * m.y + geometric * m.z);
#endif
  float cloud = 0.0;
#ifdef CLOUDS
  cloud = texture(u_clouds, v_uv + u_cloudShift).a;
  albedo = mix(albedo, vec3(0.92), cloud);
#endif
  bool glints = has(8);
  vec3 glint = vec3(0.0);
  vec3 lit = vec3(0.0);
  float day = -1.0;
  for (int i = 0; i < LIGHTS; ++i) {
    if (i < u_lightCount) {
      vec3 l = toLight(i, v_world);
      float facing = dot(geometric, l);
      day = max(day, facing);
      // The bumps of the relief catch light only where the ground itself does.
      float diffuse = max(dot(n, l), 0.0) * smoothstep(-0.05, 0.1, facing);
#ifdef RING_SHADOW
      float shade = ringShadow(v_world, l);
#else
      float shade = 1.0;
#endif
      lit += u_lightColor[i] * diffuse * shade;
      if (glints) {
        vec3 h = normalize(l + v);
        // The 80th power by squaring: seven products, where pow costs a logarithm and an
        // exponential a pixel on a software rasteriser.
        float x1 = max(dot(geometric, h), 0.0);
        float x2 = x1 * x1, x4 = x2 * x2, x8 = x4 * x4, x16 = x8 * x8, x32 = x16 * x16;
        glint += u_lightColor[i] * (x32 * x32 * x16) * shade * smoothstep(0.0, 0.1, facing);
      }
    }
  }
  vec3 color = albedo * (lit + u_ambient);
  if (glints) {
    // Water: dark and blue, where the surface map is.
    float water = clamp((albedo.b - albedo.r) * 6.0, 0.0, 1.0) * (1.0 - cloud);
    color += glint * water * u_glint;
  }
#ifdef NIGHT
  // Lights of towns on the night side, fading in past the terminator, dimmed under clouds.
  float night = 1.0 - smoothstep(-0.12, 0.08, day);
  color += texture(u_night, v_uv).rgb * night * (1.0 - 0.8 * cloud) * 1.4;
#endif
  if (has(16)) {
    // A thin rim of air, bright on the day side and round the terminator.
    float edge = 1.0 - max(dot(geometric, v), 0.0);
    float rim = edge * edge * edge * u_atmosphere.a;
    float sunlit = smoothstep(-0.35, 0.35, day);
    color = mix(color, u_atmosphere.rgb * sunlit, clamp(rim * 0.6, 0.0, 1.0));
    color += u_atmosphere.rgb * (rim * edge * edge * edge) * sunlit * 0.8;
  }
  o_color = vec4(encodeSrgb(shoulder(color)) * u_dim, 1.0);
#endif
}
)";

const char* const kRingFragment = ORRERY_GLSL_COMMON ORRERY_GLSL_LIGHTS R"(
in vec3 v_world;
in vec3 v_normal;
in vec4 v_tangent;
in vec2 v_uv;
in vec3 v_local;
uniform sampler2D u_ringMap;
uniform vec3 u_tint;
uniform vec4 u_planet;  // centre and radius of the body that shades the ring; radius 0: none
uniform float u_opacity;
out vec4 o_color;

// Whether the body stands between this point of the ring and the light.
float planetShadow(vec3 p, vec3 l) {
  if (u_planet.w <= 0.0) return 1.0;
  vec3 oc = u_planet.xyz - p;
  float along = dot(oc, l);
  if (along <= 0.0) return 1.0;
  float miss = length(oc - l * along);
  return smoothstep(u_planet.w * 0.97, u_planet.w * 1.03, miss);
}

void main() {
  vec4 texel = texture(u_ringMap, vec2(v_uv.x, 0.5));
  float alpha = texel.a * u_opacity;
  if (alpha < 0.002) discard;
  vec3 albedo = texel.rgb * u_tint;
  vec3 n = normalize(v_normal);
  vec3 v = toViewer(v_world);
  float viewSide = sign(dot(n, v));
  vec3 lit = vec3(0.0);
  for (int i = 0; i < LIGHTS; ++i) {
    if (i < u_lightCount) {
      vec3 l = toLight(i, v_world);
      float facing = dot(n, l);
      // The lit face scatters the light back; from the other face only what passes between
      // the particles comes through.
      float through = sign(facing) == viewSide ? 1.0 : 0.35 * (1.0 - alpha);
      lit += u_lightColor[i] * (0.25 + 0.75 * abs(facing)) * through * planetShadow(v_world, l);
    }
  }
  vec3 color = albedo * (lit + u_ambient);
  o_color = vec4(encodeSrgb(shoulder(color)) * (alpha * u_dim), alpha);
}
)";

const char* const kCutFragment = ORRERY_GLSL_COMMON ORRERY_GLSL_LIGHTS R"(
in vec3 v_world;
in vec3 v_normal;
in vec4 v_tangent;
in vec2 v_uv;
in vec3 v_local;
uniform int u_layerCount;
uniform float u_layerRadius[8];
uniform vec3 u_layerColor[8];
uniform float u_hollow;
uniform float u_glowing;  // layers that shine by themselves (inside a star)
out vec4 o_color;

void main() {
  float r = length(v_local) / 0.5;
  if (r > 1.0 || r < u_hollow) discard;
  int layer = 0;
  float inner = 0.0;
  for (int i = 0; i < 8; ++i) {
    if (i >= u_layerCount - 1 || r <= u_layerRadius[i]) break;
    inner = u_layerRadius[i];
    layer = i + 1;
  }
  vec3 albedo = u_layerColor[layer];
  // Deeper within a layer a little brighter, so each reads as a band of its own.
  float outer = u_layerRadius[layer];
  float within = clamp((r - inner) / max(outer - inner, 1e-4), 0.0, 1.0);
  albedo *= 1.08 - 0.16 * within;
  // A thin dark line at each boundary, a pixel or so wide at any size.
  float w = fwidth(r) * 1.2;
  float line = 0.0;
  for (int i = 0; i < 8; ++i) {
    if (i >= u_layerCount) break;
    line = max(line, 1.0 - smoothstep(0.0, w, abs(r - u_layerRadius[i])));
  }
  vec3 color;
  if (u_glowing > 0.5) {
    color = albedo * 1.2;
  } else {
    vec3 n = normalize(v_normal);
    vec3 lit = vec3(0.0);
    for (int i = 0; i < LIGHTS; ++i) {
      if (i < u_lightCount) lit += u_lightColor[i] * max(dot(n, toLight(i, v_world)), 0.0);
    }
    // The cut is there to be read: it never falls into full shadow.
    color = albedo * (0.45 + 0.55 * min(lit, vec3(1.2)) + u_ambient);
  }
  color *= 1.0 - 0.55 * line;
  o_color = vec4(encodeSrgb(shoulder(color)) * u_dim, 1.0);
}
)";

// Soft round points of the particle clouds, the comets' tails and the star field. Sizes are
// in the model's units and shrink with distance; the star field's are in pixels.
const char* const kPointsVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in float a_size;
layout(location = 2) in vec4 a_color;
uniform mat4 u_model;
uniform mat4 u_viewProj;
uniform float u_scale;          // world units of one model unit; 0: sizes are pixels
uniform float u_pixelsPerUnit;  // at unit depth (perspective) or anywhere (orthographic)
uniform float u_orthographic;
uniform vec2 u_pointRange;
uniform vec4 u_tint;
uniform float u_infinite;       // 1: positions are directions (the star field)
out vec4 v_color;
void main() {
  vec4 world = u_infinite > 0.5 ? vec4(a_position, 0.0) : u_model * vec4(a_position, 1.0);
  gl_Position = u_viewProj * world;
  // The stars lie on the far plane, behind everything.
  if (u_infinite > 0.5) gl_Position.z = gl_Position.w;
  float depth = u_orthographic > 0.5 ? 1.0 : max(gl_Position.w, 1e-3);
  float pixels = u_scale > 0.0 ? a_size * u_scale * u_pixelsPerUnit / depth : a_size * u_pixelsPerUnit;
  float size = clamp(pixels, u_pointRange.x, u_pointRange.y);
  // A point drawn larger than it is gives up brightness for it, so a far cloud keeps its
  // light instead of turning into a sheet of one-pixel dots.
  float area = (pixels * pixels) / (size * size);
  v_color = a_color * u_tint * min(area, 1.0);
  gl_PointSize = size;
}
)";

const char* const kPointsFragment = R"(
in vec4 v_color;
out vec4 o_color;
void main() {
  vec2 p = gl_PointCoord * 2.0 - 1.0;
  float d2 = dot(p, p);
  if (d2 > 1.0) discard;
  // Soft to the edge: (1 - d2)^4 follows exp(-3.5 d2) (1 - d2) within a few hundredths, in
  // three products where an exponential costs a software rasteriser a polynomial a pixel.
  float e = 1.0 - d2;
  e *= e;
  float a = e * e;
  // Added as they are: many faint points sum to a haze, not to white.
  o_color = vec4(v_color.rgb * a, 0.0);
}
)";

// A square facing the camera round an emitting body: its glow, strongest at the limb and
// falling away outwards. The body itself hides the middle of it.
const char* const kGlowVertex = R"(
layout(location = 0) in vec3 a_corner;  // z 1: on the edge of the hole
uniform vec3 u_center;
uniform vec3 u_right;
uniform vec3 u_up;
uniform float u_size;
uniform float u_hole;  // the hole's radius as a share of the half size
uniform mat4 u_viewProj;
out vec2 v_corner;
void main() {
  v_corner = a_corner.xy * (a_corner.z > 0.5 ? u_hole : 1.0);
  vec3 world = u_center + (u_right * v_corner.x + u_up * v_corner.y) * u_size;
  gl_Position = u_viewProj * vec4(world, 1.0);
}
)";

const char* const kGlowFragment = ORRERY_GLSL_COMMON R"(
in vec2 v_corner;
uniform vec3 u_color;
uniform float u_inner;  // the body's radius as a share of the square's half size
out vec4 o_color;
void main() {
  float r = length(v_corner);
  if (r >= 1.0) discard;
  float x = max(r - u_inner, 0.0) / max(1.0 - u_inner, 1e-3);
  // Bright at the limb, a long soft tail outwards: two falloffs, no exponentials.
  float fade = (1.0 - x) * (1.0 - x);
  float core = 1.0 / (1.0 + 14.0 * x);
  float g = fade * (0.55 * core * core + 0.45 * fade);
  o_color = vec4(encodeSrgb(u_color * g) * u_dim, 0.0);
}
)";

// The deep-space backdrop: a gradient from the deep blue-violet of the top to a lighter one
// below, brightest down the middle, dithered so that it never bands. The gradient is linear on
// each half of the screen: worked out at the corners of two quads and interpolated, so each
// pixel pays for the dither alone.
const char* const kBackdropVertex = R"(
uniform vec3 u_top;
uniform vec3 u_bottom;
out vec3 v_color;
void main() {
  int corner = (0x312210 >> (4 * (gl_VertexID % 6))) & 3;  // 0 1 2 2 1 3: two triangles a quad
  vec2 p = vec2(float(gl_VertexID / 6) * 0.5 + float(corner & 1) * 0.5, float(corner >> 1));
  float t = p.y * 0.85 + (1.0 - abs(p.x - 0.5) * 2.0) * 0.08;
  v_color = mix(u_bottom, u_top, t);
  // On the far plane, behind whatever is drawn over it.
  gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

const char* const kBackdropFragment = R"(
uniform vec2 u_origin;  // the viewport's corner within the picture drawn a tile at a time
in vec3 v_color;
out vec4 o_color;
void main() {
  // Interleaved gradient noise: a dither that costs two fractions.
  vec2 pixel = gl_FragCoord.xy + u_origin;
  float n = fract(52.9829189 * fract(dot(pixel, vec2(0.06711056, 0.00583715))));
  o_color = vec4(v_color + (n - 0.5) / 255.0, 1.0);
}
)";

// The interface. Every output is premultiplied by alpha, and what is the same over a quad (its
// colours, its shape's size) is flat: a software rasteriser interpolates every other input for
// every pixel. Plain fills: a colour, nothing else.
const char* const kUiFlatVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 3) in vec4 a_color;
uniform vec2 u_screen;
flat out vec4 v_color;
void main() {
  v_color = vec4(a_color.rgb * a_color.a, a_color.a);
  gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kUiFlatFragment = R"(
flat in vec4 v_color;
out vec4 o_color;
void main() {
  o_color = v_color;
}
)";

// The interface's layer laid over the frame: one texel a pixel, as it was drawn, with nothing
// interpolated.
const char* const kUiLayerFragment = R"(
uniform sampler2D u_texture;
out vec4 o_color;
void main() {
  o_color = texelFetch(u_texture, ivec2(gl_FragCoord.xy), 0);
}
)";

// Shapes and pictures share a vertex stage; `u_uvScale` turns the glyphs' and icons' texel
// coordinates into texture coordinates of the one texture they lie in.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec2 a_local;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_color2;
layout(location = 5) in vec4 a_params;
layout(location = 6) in float a_mode;
uniform vec2 u_screen;
uniform vec2 u_uvScale;
out vec2 v_uv;
out vec2 v_local;
flat out vec4 v_color;   // premultiplied
flat out vec4 v_color2;  // premultiplied
flat out vec4 v_params;
flat out vec2 v_spread;  // a panel's shadow
flat out int v_mode;
void main() {
  v_uv = a_uv * u_uvScale;
  v_spread = a_uv;
  v_local = a_local;
  v_color = vec4(a_color.rgb * a_color.a, a_color.a);
  v_color2 = vec4(a_color2.rgb * a_color2.a, a_color2.a);
  v_params = a_params;
  v_mode = int(a_mode + 0.5);
  gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

#define ORRERY_GLSL_UI_COMMON                                          \
  "in vec2 v_uv;\n"                                                    \
  "in vec2 v_local;\n"                                                 \
  "flat in vec4 v_color;\n"                                            \
  "flat in vec4 v_color2;\n"                                           \
  "flat in vec4 v_params;\n"                                           \
  "flat in vec2 v_spread;\n"                                           \
  "flat in int v_mode;\n"                                              \
  "uniform sampler2D u_texture;\n"                                     \
  "out vec4 o_color;\n"                                                \
  "float roundBox(vec2 p, vec2 half_, float radius) {\n"               \
  "  vec2 q = abs(p) - half_ + radius;\n"                              \
  "  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;\n" \
  "}\n" /* `top` composed over `bottom`, both premultiplied. */        \
  "vec4 over(vec4 top, vec4 bottom) {\n"                               \
  "  return top + bottom * (1.0 - top.a);\n"                           \
  "}\n"

// Rounded panels with border and shadow, and pictures, which are clipped to a rounded rectangle
// (a circle when round); small ones usually sit on panels, so they share the panels' batches. A
// panel reads the texture too, a 1x1 white one through a nearest sampler when its batch has no
// picture: every pixel runs both branches on a software rasteriser.
const char* const kUiPanelFragment = ORRERY_GLSL_UI_COMMON R"(
void main() {
  vec2 half_ = v_params.xy;
  float radius = min(v_params.z, min(half_.x, half_.y));
  float d = roundBox(v_local, half_, radius);
  float inside = clamp(0.5 - d, 0.0, 1.0);
  vec4 texel = texture(u_texture, v_uv);
  if (v_mode == 1) {
    // Pictures of files carry straight alpha; the renderer's own stills come premultiplied.
    vec4 color = v_params.w > 0.5 ? texel : vec4(texel.rgb * texel.a, texel.a);
    o_color = color * v_color * inside;
  } else {
    // Panel: fill, a border along the inside of the edge, a soft shadow below it.
    float border = v_params.w > 0.0 ? inside * clamp(d + v_params.w + 0.5, 0.0, 1.0) : 0.0;
    vec4 panel = over(v_color2 * border, v_color * inside);
    float spread = v_spread.x;
    if (spread > 0.0) {
      float ds = roundBox(v_local + vec2(0.0, spread * 0.35), half_, radius);
      float shadow = (1.0 - smoothstep(-spread * 0.6, spread, ds)) * 0.5 * v_color.a;
      panel = over(panel, vec4(0.0, 0.0, 0.0, shadow));
    }
    o_color = panel;
  }
}
)";

// Distance-field glyphs and icons with an outline: the value is 0.5 on the edge, params.x turns
// it into pixels.
const char* const kUiSdfFragment = ORRERY_GLSL_UI_COMMON R"(
void main() {
  float d = (texture(u_texture, v_uv).r - 0.5) * v_params.x;
  float fill = clamp(d + 0.5, 0.0, 1.0);
  float outline = clamp(d + v_params.y + 0.5, 0.0, 1.0);
  o_color = over(v_color * fill, v_color2 * outline);
}
)";

}  // namespace render::shaders
