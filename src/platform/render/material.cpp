/*
 * Keeps a material's properties as a flat list of values searched by id, and a registry of
 * materials by name. Getters go through Find and fall back to a fixed value when the id is absent;
 * setters go through Slot, which adds the entry if needed. SetShader rebuilds the list around
 * another shader's properties.
 */
#include "platform/render/material.h"

#include <map>

#include "platform/core/log.h"
#include "platform/render/texture.h"

namespace portolan {
namespace {

std::map<std::string, std::shared_ptr<Material>>& MaterialRegistry() {
    // Filled on first use, so the sky material is there before the first Register or Load;
    // registering "Skybox" again replaces it.
    static std::map<std::string, std::shared_ptr<Material>> registry = [] {
        std::map<std::string, std::shared_ptr<Material>> r;
        auto sky = std::make_shared<Material>("Skybox/Procedural");
        sky->SetName("Skybox");
        r["Skybox"] = sky;
        return r;
    }();
    return registry;
}

} // namespace

int Material::ColorId() {
    static const int id = Shader::PropertyToID("_Color");
    return id;
}

int Material::MainTexId() {
    static const int id = Shader::PropertyToID("_MainTex");
    return id;
}

Material::Material(const Shader* shader) : shader_(shader ? shader : Shader::Error()) {
    // With no values yet, this simply fills in the shader's defaults.
    SetShader(shader_);
}

Material::Material(const std::string& shaderName) : Material(Shader::Find(shaderName)) {}

void Material::SetShader(const Shader* shader) {
    shader_ = shader ? shader : Shader::Error();
    // The old list is set aside and the new one starts from the shader's defaults, each replaced
    // by an old value of the same id and type. An old value of another type gives way to the
    // default, and since its id is then present, the last loop does not bring it back.
    std::vector<Value> old = std::move(values_);
    values_.clear();
    for (const ShaderProperty& p : shader_->properties()) {
        Value v;
        v.id = p.id;
        v.type = p.type;
        v.f = p.floatValue;
        v.c = p.colorValue;
        v.v = p.vectorValue;
        for (const Value& o : old)
            if (o.id == p.id && o.type == p.type) v = o;
        values_.push_back(std::move(v));
    }
    // Values the new shader does not know stay set, so switching back and forth loses nothing.
    for (Value& o : old)
        if (!Find(o.id)) values_.push_back(std::move(o));
}

const Material::Value* Material::Find(int id) const {
    for (const Value& v : values_)
        if (v.id == id) return &v;
    return nullptr;
}

// Returns the entry for an id, retyped if it exists and appended if not. Retyping leaves the
// entry's other fields as they were. The reference lasts only until values_ next grows, so the
// setters use it at once.
Material::Value& Material::Slot(int id, ShaderProperty::Type type) {
    for (Value& v : values_)
        if (v.id == id) {
            v.type = type;
            return v;
        }
    Value v;
    v.id = id;
    v.type = type;
    values_.push_back(std::move(v));
    return values_.back();
}

void Material::SetFloat(int id, float value) {
    Slot(id, ShaderProperty::Type::Float).f = value;
}
float Material::GetFloat(int id) const {
    const Value* v = Find(id);
    if (!v) return 0.0f;
    // A colour read as a float gives its red channel.
    return v->type == ShaderProperty::Type::Float ? v->f : v->c.r;
}

void Material::SetColor(int id, const Color& value) {
    Slot(id, ShaderProperty::Type::Color).c = value;
}
Color Material::GetColor(int id) const {
    const Value* v = Find(id);
    if (!v) return Color::White();
    if (v->type == ShaderProperty::Type::Vector) return {v->v.x, v->v.y, v->v.z, v->v.w};
    // A float fills all four channels, alpha included: 0.5 reads as (0.5, 0.5, 0.5, 0.5).
    if (v->type == ShaderProperty::Type::Float) return {v->f, v->f, v->f, v->f};
    return v->c;
}

void Material::SetVector(int id, const Vector4& value) {
    Slot(id, ShaderProperty::Type::Vector).v = value;
}
Vector4 Material::GetVector(int id) const {
    const Value* v = Find(id);
    if (!v) return {};
    if (v->type == ShaderProperty::Type::Color) return {v->c.r, v->c.g, v->c.b, v->c.a};
    return v->v;
}

void Material::SetTexture(int id, std::shared_ptr<Texture> texture) {
    Slot(id, ShaderProperty::Type::Texture).texture = std::move(texture);
}
std::shared_ptr<Texture> Material::GetTexture(int id) const {
    const Value* v = Find(id);
    return v ? v->texture : nullptr;
}

void Material::Register(const std::string& name, std::shared_ptr<Material> material) {
    if (material) material->SetName(name);
    MaterialRegistry()[name] = std::move(material);
}

std::shared_ptr<Material> Material::Load(const std::string& name) {
    auto it = MaterialRegistry().find(name);
    // A null material can be registered under a name; it counts as not found here.
    if (it != MaterialRegistry().end() && it->second) return it->second;
    Log::Error("Material not found: \"" + name + "\"; using the magenta error material");
    // The substitute is not put in the registry, so each failed Load logs again, and a later
    // Register under this name takes effect.
    auto error = std::make_shared<Material>(Shader::Error());
    error->SetName(name);
    return error;
}

} // namespace portolan
