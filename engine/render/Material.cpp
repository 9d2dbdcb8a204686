// Materials, their overrides, material files and the codec that lets data name them.
#include "engine/render/Material.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/ObjectReader.h"
#include "engine/data/Resources.h"
#include "engine/render/SpriteAtlas.h"

namespace engine {

// The match is exact and case-sensitive. Two spellings lead to each outline property. What comes
// back as Unknown is kept by Material in extra_ and skipped by Resolve, so a misspelt name has no
// effect on the surface and raises no error.
MaterialProperty PropertyFromName(std::string_view n) {
    if (n == "_Color") return MaterialProperty::Color;
    if (n == "_Shininess") return MaterialProperty::Shininess;
    if (n == "_ReflectColor") return MaterialProperty::ReflectColor;
    if (n == "_EmissionColor") return MaterialProperty::EmissionColor;
    if (n == "_MainTex") return MaterialProperty::MainTex;
    if (n == "_TintColor") return MaterialProperty::TintColor;
    if (n == "_OutlineColor" || n == "_FirstOutlineColor") return MaterialProperty::OutlineColor;
    if (n == "_OutlineWidth" || n == "_FirstOutlineWidth") return MaterialProperty::OutlineWidth;
    if (n == "_RampTex") return MaterialProperty::RampTex;
    return MaterialProperty::Unknown;
}

void MaterialOverride::Reflect(TypeBuilder<MaterialOverride>& t) {
    t.Field("name", &MaterialOverride::name).Field("value", &MaterialOverride::value).Field("texture", &MaterialOverride::texture);
}

// --- PropertyBlock ---

MaterialOverride& PropertyBlock::Entry(std::string_view name) {
    // The linear search keeps one entry per name, so setting the same property twice overwrites it
    // instead of adding a duplicate.
    for (MaterialOverride& e : entries)
        if (e.name == name) return e;
    // A new entry starts at zero with no texture. The setters use the returned reference at once,
    // since a later push_back may move the entries.
    entries.push_back({std::string(name), glm::vec4(0.0f), {}});
    return entries.back();
}
PropertyBlock& PropertyBlock::SetColor(std::string_view name, const glm::vec4& color) {
    Entry(name).value = color;
    return *this;
}
PropertyBlock& PropertyBlock::SetFloat(std::string_view name, float value) {
    // A float travels in x, where Resolve reads it for shininess and outline width.
    Entry(name).value = glm::vec4(value, 0.0f, 0.0f, 0.0f);
    return *this;
}
PropertyBlock& PropertyBlock::SetTextureOffset(std::string_view name, const glm::vec2& offset) {
    MaterialOverride& e = Entry(name);
    // Writes only x and y, so a texture set earlier on the same entry survives.
    e.value.x = offset.x;
    e.value.y = offset.y;
    return *this;
}
PropertyBlock& PropertyBlock::SetTexture(std::string_view name, std::string_view patternOrSprite) {
    // Leaves value alone. For _MainTex, Resolve always takes the offset from value, so an entry
    // that sets only a texture also puts the offset at (0, 0).
    Entry(name).texture = std::string(patternOrSprite);
    return *this;
}
const MaterialOverride* PropertyBlock::Find(std::string_view name) const {
    // The pointer refers into entries and may dangle after a setter adds a new one.
    for (const MaterialOverride& e : entries)
        if (e.name == name) return &e;
    return nullptr;
}

// --- Material ---

void Material::SetColor(std::string_view property, const glm::vec4& v) {
    // Known colours go to their fields, which Resolve reads. The rest lands in extra_, including
    // float properties such as _Shininess, so setting one of those as a colour does not change the
    // shininess field.
    switch (PropertyFromName(property)) {
        case MaterialProperty::Color: color = v; break;
        case MaterialProperty::ReflectColor: reflectColor = v; break;
        case MaterialProperty::EmissionColor: emissionColor = v; break;
        case MaterialProperty::TintColor: textureTint = v; break;
        case MaterialProperty::OutlineColor: outlineColor = v; break;
        default: extra_[std::string(property)] = v; break;
    }
}

glm::vec4 Material::GetColor(std::string_view property) const {
    switch (PropertyFromName(property)) {
        case MaterialProperty::Color: return color;
        case MaterialProperty::ReflectColor: return reflectColor;
        case MaterialProperty::EmissionColor: return emissionColor;
        case MaterialProperty::TintColor: return textureTint;
        case MaterialProperty::OutlineColor: return outlineColor;
        default: {
            auto it = extra_.find(property);
            // A name that was never set reads as zero, the same as one set to zero; HasProperty
            // tells them apart for unknown names.
            return it == extra_.end() ? glm::vec4(0.0f) : it->second;
        }
    }
}

void Material::SetFloat(std::string_view property, float v) {
    switch (PropertyFromName(property)) {
        case MaterialProperty::Shininess: shininess = v; break;
        case MaterialProperty::OutlineWidth: outlineWidth = v; break;
        // Floats and colours share extra_, so the last write to a name wins: after SetColor with
        // (2, 3, 4, 1), GetFloat returns 2.
        default: extra_[std::string(property)] = glm::vec4(v, 0, 0, 0); break;
    }
}

float Material::GetFloat(std::string_view property) const {
    switch (PropertyFromName(property)) {
        case MaterialProperty::Shininess: return shininess;
        case MaterialProperty::OutlineWidth: return outlineWidth;
        default: {
            auto it = extra_.find(property);
            return it == extra_.end() ? 0.0f : it->second.x;
        }
    }
}

void Material::SetTextureOffset(std::string_view property, const glm::vec2& offset) {
    // Offset and scale exist for the main texture alone. Other names are ignored here, and the
    // getter returns zero for them.
    if (PropertyFromName(property) == MaterialProperty::MainTex) textureOffset = offset;
}
glm::vec2 Material::GetTextureOffset(std::string_view property) const {
    return PropertyFromName(property) == MaterialProperty::MainTex ? textureOffset : glm::vec2(0.0f);
}
void Material::SetTextureScale(std::string_view property, const glm::vec2& scale) {
    if (PropertyFromName(property) == MaterialProperty::MainTex) textureScale = scale;
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    switch (PropertyFromName(property)) {
        // A texture object takes precedence over the mainTexture name in Resolve. Passing null
        // clears it and lets the name count again.
        case MaterialProperty::MainTex: mainTextureObject = std::move(texture); break;
        case MaterialProperty::RampTex: rampTexture = std::move(texture); break;
        default: break;
    }
}

void Material::SetTexture(std::string_view property, std::string_view patternOrSprite) {
    if (PropertyFromName(property) == MaterialProperty::MainTex) {
        mainTexture = std::string(patternOrSprite);
        // Without this reset, Resolve would go on using the old object and ignore the new name.
        mainTextureObject.reset();
    }
}

bool Material::HasProperty(std::string_view property) const {
    // True for every name PropertyFromName knows, whether or not the material has set it.
    return PropertyFromName(property) != MaterialProperty::Unknown || extra_.count(property) > 0;
}

namespace {

// A pattern or sprite name as the texture (and atlas cell) to sample.
void ResolveTexture(std::string_view name, SurfaceParams& s) {
    // No name means no texture; atlasRect then has no use.
    if (name.empty()) {
        s.mainTexture = nullptr;
        return;
    }
    // Built-in patterns are tried first, so one hides a sprite of the same name. Their rect is
    // zero, which tells the mesh shader to use the coordinates without atlas wrapping.
    if (auto builtin = Texture::Builtin(name)) {
        s.mainTexture = builtin.get();  // builtins live for the process
        s.atlasRect = glm::vec4(0.0f);
        return;
    }
    const SpriteAtlas& atlas = SpriteAtlas::Instance();
    glm::vec4 rect;
    if (atlas.Find(name, rect)) {
        s.mainTexture = &atlas.texture();
        s.atlasRect = rect;
    } else {
        // An unknown name draws untextured and reports nothing here; ReadJson checks names up
        // front for material files.
        s.mainTexture = nullptr;
    }
}

}  // namespace

// Copies the material's own values, then lays the overrides on top, leaving the material's visible
// settings unchanged. The result holds raw texture pointers, so it must not be used after the
// material has released or replaced its texture objects.
SurfaceParams Material::Resolve(const std::vector<MaterialOverride>* overrides) const {
    SurfaceParams s;
    s.shader = shader;
    s.color = color;
    s.shininess = shininess;
    s.reflectColor = reflectColor;
    s.emissionColor = emissionColor;
    s.textureTint = textureTint;
    s.textureScale = textureScale;
    s.textureOffset = textureOffset;
    s.outlineColor = outlineColor;
    s.outlineWidth = outlineWidth;
    s.transparent = transparent;
    // A sky carries its ramp in the main texture slot, and the mainTexture name and object are
    // ignored.
    if (shader == ShaderKind::Sky) {
        s.mainTexture = rampTexture.get();
    } else if (mainTextureObject) {
        s.mainTexture = mainTextureObject.get();
    } else if (!mainTexture.empty()) {
        // The name is looked up only when it differs from the last one resolved. A name that found
        // nothing is cached as null too, and is not tried again until the name changes. This const
        // method writes to the cache, so one material must not be resolved from two threads at
        // once.
        if (mainTexture != resolvedName_) {
            ResolveTexture(mainTexture, s);
            resolvedName_ = mainTexture;
            resolvedTexture_ = s.mainTexture;
            resolvedRect_ = s.atlasRect;
        }
        s.mainTexture = resolvedTexture_;
        s.atlasRect = resolvedRect_;
    }
    if (!overrides) return s;
    // Entries apply in order, so the later of two with the same property wins. Names without a
    // case, _RampTex among them, are skipped.
    for (const MaterialOverride& o : *overrides) {
        switch (PropertyFromName(o.name)) {
            case MaterialProperty::Color: s.color = o.value; break;
            case MaterialProperty::Shininess: s.shininess = o.value.x; break;
            case MaterialProperty::ReflectColor: s.reflectColor = o.value; break;
            case MaterialProperty::EmissionColor: s.emissionColor = o.value; break;
            case MaterialProperty::TintColor: s.textureTint = o.value; break;
            case MaterialProperty::OutlineColor: s.outlineColor = o.value; break;
            case MaterialProperty::OutlineWidth: s.outlineWidth = o.value.x; break;
            case MaterialProperty::MainTex:
                s.textureOffset = glm::vec2(o.value);
                // An empty name keeps the material's own texture. Override textures bypass the
                // cache above and are looked up on each call.
                if (!o.texture.empty()) ResolveTexture(o.texture, s);
                break;
            default: break;
        }
    }
    return s;
}

// --- files ---

namespace {

// Accepts a hex string or an array of three or four numbers. Three numbers leave alpha at 1, so
// [1, 0.5, 0] becomes (1, 0.5, 0, 1). The array is gathered in c first, so a bad element leaves
// out untouched.
bool ReadColor(const Json& v, glm::vec4& out) {
    if (v.is_string()) return ParseHexColor(v.get<std::string>(), out);
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return false;
    float c[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) return false;
        c[i] = v[i].get<float>();
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

bool ReadVec2(const Json& v, glm::vec2& out) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
    out = {v[0].get<float>(), v[1].get<float>()};
    return true;
}

Json ColorJson(const glm::vec4& c) { return Json::array({c.x, c.y, c.z, c.w}); }

}  // namespace

// Changes only the keys present in body. A failure stops at the first bad key but keeps the values
// already applied, so callers read into a fresh material and drop it on false, as Load and the
// codec do.
bool Material::ReadJson(const Json& body, std::string& error) {
    if (!body.is_object()) {
        error = "a material is a JSON object";
        return false;
    }
    for (const auto& [key, v] : body.items()) {
        bool ok = true;
        if (key == "shader") {
            // A value that is not a string becomes empty, matches none of the names and gets the
            // same error.
            const std::string s = v.is_string() ? v.get<std::string>() : "";
            if (s == "Lit") shader = ShaderKind::Lit;
            else if (s == "Unlit") shader = ShaderKind::Unlit;
            else if (s == "Sky") shader = ShaderKind::Sky;
            else {
                error = "\"shader\" is Lit, Unlit or Sky";
                return false;
            }
        } else if (key == "name") {
            ok = v.is_string();
            if (ok) name = v.get<std::string>();
        } else if (key == "color") {
            ok = ReadColor(v, color);
        } else if (key == "reflectColor") {
            ok = ReadColor(v, reflectColor);
        } else if (key == "emissionColor") {
            ok = ReadColor(v, emissionColor);
        } else if (key == "textureTint") {
            ok = ReadColor(v, textureTint);
        } else if (key == "outlineColor") {
            ok = ReadColor(v, outlineColor);
        } else if (key == "shininess" || key == "outlineWidth") {
            ok = v.is_number();
            if (ok) (key == "shininess" ? shininess : outlineWidth) = v.get<float>();
        } else if (key == "unlit") {
            ok = v.is_boolean();
            // Only true has an effect; false leaves the shader as it was instead of turning it
            // back to Lit.
            if (ok && v.get<bool>()) shader = ShaderKind::Unlit;
        } else if (key == "transparent") {
            ok = v.is_boolean();
            if (ok) transparent = v.get<bool>();
        } else if (key == "mainTexture") {
            // An empty name is valid and means no texture. Others are checked here because Resolve
            // would silently draw without a texture.
            ok = v.is_string() && (v.get<std::string>().empty() || Texture::Builtin(v.get<std::string>()) ||
                                   SpriteAtlas::Instance().Has(v.get<std::string>()));
            if (!ok) {
                error = "\"mainTexture\" names no pattern or sprite: " + v.dump();
                return false;
            }
            mainTexture = v.get<std::string>();
        } else if (key == "textureScale") {
            ok = ReadVec2(v, textureScale);
        } else if (key == "textureOffset") {
            ok = ReadVec2(v, textureOffset);
        } else if (key == "ramp") {
            ColorGradient g;
            ok = v.is_array() && !v.empty();
            // When v is not a filled array, the loop runs over an empty one, so control reaches
            // the ramp error below without touching bad data.
            for (const Json& k : ok ? v : Json::array()) {
                GradientKey key1;
                if (!k.is_object() || !k.contains("time") || !k["time"].is_number() || !k.contains("color") ||
                    !ReadColor(k["color"], key1.color)) {
                    ok = false;
                    break;
                }
                key1.time = k["time"].get<float>();
                g.keys.push_back(key1);
            }
            // Built only once every key has passed, so a bad ramp leaves the earlier texture in
            // place.
            if (ok) rampTexture = Texture::FromGradient(g);
            if (!ok) {
                error = "\"ramp\" is a list of {\"time\": number, \"color\": colour}";
                return false;
            }
        } else {
            // Refusing unknown keys makes a typo in a material file show up as an error.
            error = "unknown material key \"" + key + "\"";
            return false;
        }
        // Common exit for the branches that only set ok; those with a message of their own have
        // already returned.
        if (!ok) {
            error = "bad value for \"" + key + "\": " + v.dump();
            return false;
        }
    }
    return true;
}

Json Material::ToJson() const {
    // Indexed by the enum's value, so the order must match ShaderKind. The names are the ones
    // ReadJson accepts.
    static const char* kShaders[] = {"Lit", "Unlit", "Sky"};
    Json j = {{"shader", kShaders[static_cast<int>(shader)]},
              {"color", ColorJson(color)},
              {"shininess", shininess},
              {"reflectColor", ColorJson(reflectColor)},
              {"emissionColor", ColorJson(emissionColor)},
              {"mainTexture", mainTexture},
              {"textureTint", ColorJson(textureTint)},
              {"textureScale", {textureScale.x, textureScale.y}},
              {"textureOffset", {textureOffset.x, textureOffset.y}},
              {"transparent", transparent},
              {"outlineColor", ColorJson(outlineColor)},
              {"outlineWidth", outlineWidth}};
    if (!name.empty()) j["name"] = name;
    return j;
}

// --- library ---

MaterialLibrary::MaterialLibrary(World& world) : WorldModule(world), default_(std::make_shared<Material>("Default")) {
    default_->color = glm::vec4(0.92f, 0.92f, 0.92f, 1.0f);
}

// The library belongs to a world, so the result depends on which world is current at the time of
// the call.
MaterialLibrary& MaterialLibrary::Current() { return World::Current().Module<MaterialLibrary>(); }

// Replaces whatever the path held before, including a remembered load failure. A material that
// already has a path keeps it, so one added under a second path is still written out under its
// first.
void MaterialLibrary::Add(std::string path, MaterialRef material) {
    if (material && material->path.empty()) material->path = path;
    cache_[std::move(path)] = Entry{std::move(material), {}};
}

// Reads each path from disk at most once and hands every caller the same shared material, so a
// change through one reference shows in all. Failures are cached as well: later calls return null
// with the same message, without reading or logging again. A path of "a/b" means a/b.json under
// the resource root.
MaterialRef MaterialLibrary::Load(std::string_view path, std::string* error) {
    auto it = cache_.find(path);
    if (it == cache_.end()) {
        Entry entry;
        std::string why;
        // The check comes before the path is joined to the root, so a refused path never reaches
        // the file system. Each later step runs only if the one before succeeded, and why keeps
        // the reason of the step that failed.
        if (IsSafeResourcePath(path, why)) {
            const std::filesystem::path file = world().Module<Resources>().root() / (std::string(path) + ".json");
            std::optional<std::string> text = ReadTextFile(file.string(), why);
            std::optional<Json> json = text ? ParseJson(*text, file.string(), why) : std::nullopt;
            if (json) {
                auto material = std::make_shared<Material>(std::string(path));
                material->path = std::string(path);
                if (!json->is_object() || !json->contains("material")) {
                    why = file.string() + ": a material file holds one \"material\" object";
                } else if (material->ReadJson((*json)["material"], why)) {
                    // Stored only after a complete read, so a half-filled material is dropped.
                    entry.material = std::move(material);
                } else {
                    why = file.string() + ": " + why;
                }
            }
        }
        if (!entry.material) {
            entry.error = "material '" + std::string(path) + "' loads nothing: " + why;
            Log::Error(entry.error);
        }
        it = cache_.emplace(std::string(path), std::move(entry)).first;
    }
    // error may be null, and it is left alone on success.
    if (!it->second.material && error) *error = it->second.error;
    return it->second.material;
}

// --- codec ---

bool FieldCodec<MaterialRef>::Read(MaterialRef& out, const Json& v, ReadContext& ctx) {
    if (v.is_null()) {
        out.reset();
        return true;
    }
    if (v.is_string()) {
        std::string error;
        // The field shares the library's material. On failure it becomes null, whereas a bad
        // inline object below leaves the old value in place.
        out = MaterialLibrary::Current().Load(v.get<std::string>(), &error);
        if (!out) ctx.Error(error);
        return static_cast<bool>(out);
    }
    if (v.is_object()) {
        // An inline object makes a material of its own, outside the library and with no path set
        // here, so Write puts it out in full again.
        auto material = std::make_shared<Material>();
        std::string error;
        if (!material->ReadJson(v, error)) {
            ctx.Error(error);
            return false;
        }
        out = std::move(material);
        return true;
    }
    ctx.Error("expected a material path, a material object or null, got " + detail::TypeWord(v));
    return false;
}

Json FieldCodec<MaterialRef>::Write(const MaterialRef& v, WriteContext&) {
    if (!v) return nullptr;
    // A path is written in place of the contents, so changes made at run time to a material with a
    // path are not saved.
    if (!v->path.empty()) return v->path;
    return v->ToJson();
}

}  // namespace engine
