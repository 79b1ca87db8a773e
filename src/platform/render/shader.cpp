/*
 * Builds the fixed set of built-in shaders once, at the first lookup, and serves them by name as
 * const pointers that stay valid until the statics are destroyed at exit. Building a shader also
 * interns its property names, so the table's constructor calls into PropertyToID and needs the id
 * store at that moment. Both stores are function-local statics created on demand, which makes that
 * order work whichever is asked for first.
 */
#include "platform/render/shader.h"

#include <unordered_map>

#include "platform/core/log.h"

namespace portolan {

// Owns the shaders and, as a friend of Shader, fills their private fields. Each one sits behind
// its own unique_ptr, so pointers already handed out survive the growth of the vector.
struct ShaderTable {
    std::vector<std::unique_ptr<Shader>> shaders;
    Shader* error = nullptr;

    static ShaderProperty Float(const char* name, float v) {
        ShaderProperty p;
        p.name = name;
        p.id = Shader::PropertyToID(name);
        p.type = ShaderProperty::Type::Float;
        p.floatValue = v;
        return p;
    }
    static ShaderProperty Col(const char* name, Color c) {
        ShaderProperty p = Float(name, 0);
        p.type = ShaderProperty::Type::Color;
        p.colorValue = c;
        return p;
    }
    static ShaderProperty Tex(const char* name) {
        ShaderProperty p = Float(name, 0);
        p.type = ShaderProperty::Type::Texture;
        return p;
    }

    // Derives the depth flag from the blend mode: Opaque writes depth, Alpha and Additive do not,
    // so a blended surface cannot hide something drawn behind it later. A shader that needs
    // another setting is changed through the returned pointer, as the sky is below.
    Shader* Add(const char* name, ShaderProgram program, BlendMode blend, int queue,
                std::vector<ShaderProperty> props) {
        auto s = std::make_unique<Shader>();
        s->name_ = name;
        s->program_ = program;
        s->blend_ = blend;
        s->renderQueue_ = queue;
        s->depthWrite_ = blend == BlendMode::Opaque;
        // Camera-facing geometry has no back side worth culling.
        s->cullBack_ =
            program != ShaderProgram::Particle && program != ShaderProgram::Line && program != ShaderProgram::Text;
        s->properties_ = std::move(props);
        shaders.push_back(std::move(s));
        return shaders.back().get();
    }

    ShaderTable() {
        const Color white = Color::White();
        auto lit = [&] {
            return std::vector<ShaderProperty>{Col("_Color", white), Tex("_MainTex"), Float("_Emission", 0),
                                               Col("_EmisColor", white), Float("_MKGlowTexStrength", 0)};
        };
        auto unlit = [&] {
            return std::vector<ShaderProperty>{Col("_Color", white), Tex("_MainTex"), Col("_TintColor", white),
                                               Col("_EmisColor", white), Float("_NoFog", 0)};
        };
        Add("Portolan/Lit", ShaderProgram::Lit, BlendMode::Opaque, 2000, lit());
        Add("Portolan/Lit Transparent", ShaderProgram::Lit, BlendMode::Alpha, 3000, lit());
        Add("Portolan/Unlit", ShaderProgram::Unlit, BlendMode::Opaque, 2000, unlit());
        Add("Portolan/Unlit Transparent", ShaderProgram::Unlit, BlendMode::Alpha, 3000, unlit());
        Add("Portolan/Additive", ShaderProgram::Unlit, BlendMode::Additive, 3000, unlit());
        Add("Particles/Alpha Blended", ShaderProgram::Particle, BlendMode::Alpha, 3000, unlit());
        Add("Particles/Additive", ShaderProgram::Particle, BlendMode::Additive, 3000, unlit());
        Add("Portolan/Line", ShaderProgram::Line, BlendMode::Alpha, 3000, unlit());
        Add("Portolan/Text", ShaderProgram::Text, BlendMode::Alpha, 3000, {Col("_Color", white), Tex("_MainTex")});
        // The sea is opaque but drawn after the rest of the opaque pass: ships, land and quays hide
        // much of it, and the depth test then spares its costly pixels there.
        Add("Portolan/Water", ShaderProgram::Water, BlendMode::Opaque, 2450,
            {Col("_Color", Color(0.05f, 0.25f, 0.42f)), Col("_HorizonColor", Color(0.45f, 0.65f, 0.8f)),
             Col("_SkyColor", Color(0.3f, 0.5f, 0.8f)), Tex("_MainTex"), Float("_WaveHeight", 0.35f),
             Float("_WaveLength", 14.0f), Float("_WaveSpeed", 1.0f), Float("_Glossiness", 0.6f),
             Float("_HorizonStart", 50.0f), Float("_HorizonEnd", 600.0f)});
        Shader* sky =
            Add("Skybox/Procedural", ShaderProgram::Sky, BlendMode::Opaque, 1000,
                {Float("_SunSize", 0.04f), Float("_SkyExponent", 1.5f), Col("_SunTint", Color(1, 0.95f, 0.8f)),
                 Col("_SkyTopColor", Color(0.15f, 0.35f, 0.75f)), Col("_SkyMidColor", Color(0.4f, 0.6f, 0.9f)),
                 Col("_SkyEquatorColor", Color(0.8f, 0.85f, 0.9f)), Col("_GroundColor", Color(0.35f, 0.33f, 0.3f)),
                 Col("_HazeColor", Color(0.8f, 0.85f, 0.9f, 0.0f)), Float("_StormBlend", 0)});
        // Add has turned depth writing on because the sky is Opaque. With it off the sky leaves
        // the depth buffer alone and cannot hide geometry drawn after it.
        sky->depthWrite_ = false;
        // Also kept in the list, so Find("Hidden/Error") returns it without logging.
        error = Add("Hidden/Error", ShaderProgram::Error, BlendMode::Opaque, 2000, {});
    }
};

namespace {

ShaderTable& Table() {
    static ShaderTable table;
    return table;
}

// An id is the index of its name in names, and ids maps the other way. The two must grow together,
// and removing an entry would break the ids already handed out.
struct PropertyIds {
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
};

PropertyIds& Ids() {
    static PropertyIds ids;
    return ids;
}

} // namespace

const Shader* Shader::Find(const std::string& name) {
    for (const auto& s : Table().shaders)
        if (s->name() == name) return s.get();
    Log::Error("Shader not found: \"" + name + "\"; drawing with the magenta error shader");
    return Table().error;
}

const Shader* Shader::Error() {
    return Table().error;
}

// The size is taken before the push: with three names stored, a new name gets id 3 and lands in
// names[3]. A known name changes nothing.
int Shader::PropertyToID(const std::string& name) {
    auto& ids = Ids();
    auto [it, inserted] = ids.ids.try_emplace(name, int(ids.names.size()));
    if (inserted) ids.names.push_back(name);
    return it->second;
}

// An id out of range gives an empty string. The reference may point into the names vector, so it
// holds only until another new name is interned.
const std::string& Shader::PropertyName(int id) {
    static const std::string none;
    const auto& names = Ids().names;
    return id >= 0 && id < int(names.size()) ? names[size_t(id)] : none;
}

// Returns null when this shader does not offer the property, even if the id is a valid one
// interned for another shader.
const ShaderProperty* Shader::FindProperty(int id) const {
    for (const auto& p : properties_)
        if (p.id == id) return &p;
    return nullptr;
}

} // namespace portolan
