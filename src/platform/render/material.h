#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "platform/render/shader.h"

namespace portolan {

class Texture;

/// A shader plus named property values ("_Color", "_EmisColor", "_MainTex", ...). A new material
/// starts with its shader's defaults; setting a property the shader does not use is kept (and
/// HasProperty then says true) but has no effect on the picture.
///
/// Materials are shared through shared_ptr: Renderable::sharedMaterial() is the common one,
/// Renderable::material() gives that renderer its own copy on first use.
class Material {
public:
    explicit Material(const Shader* shader);
    /// Shader by name; unknown names log and draw magenta.
    explicit Material(const std::string& shaderName);
    Material(const Material& other) = default;
    Material& operator=(const Material& other) = default;
    static std::shared_ptr<Material> Create(const std::string& shaderName) {
        return std::make_shared<Material>(shaderName);
    }
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

    const Shader* shader() const { return shader_; }
    /// Keeps the values whose names the new shader also offers, takes its defaults for the rest.
    void SetShader(const Shader* shader);
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    /// -1: the shader's queue.
    int renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader_->renderQueue(); }
    void SetRenderQueue(int queue) { renderQueue_ = queue; }

    bool HasProperty(const std::string& name) const { return Find(Shader::PropertyToID(name)) != nullptr; }
    bool HasProperty(int id) const { return Find(id) != nullptr; }
    void SetFloat(const std::string& name, float value) { SetFloat(Shader::PropertyToID(name), value); }
    void SetFloat(int id, float value);
    /// Properties that were never set and that the shader lacks read 0, white or nullptr.
    float GetFloat(const std::string& name) const { return GetFloat(Shader::PropertyToID(name)); }
    float GetFloat(int id) const;
    void SetColor(const std::string& name, const Color& value) { SetColor(Shader::PropertyToID(name), value); }
    void SetColor(int id, const Color& value);
    Color GetColor(const std::string& name) const { return GetColor(Shader::PropertyToID(name)); }
    Color GetColor(int id) const;
    void SetVector(const std::string& name, const Vector4& value) { SetVector(Shader::PropertyToID(name), value); }
    void SetVector(int id, const Vector4& value);
    Vector4 GetVector(const std::string& name) const { return GetVector(Shader::PropertyToID(name)); }
    Vector4 GetVector(int id) const;
    void SetTexture(const std::string& name, std::shared_ptr<Texture> texture) {
        SetTexture(Shader::PropertyToID(name), std::move(texture));
    }
    void SetTexture(int id, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(const std::string& name) const {
        return GetTexture(Shader::PropertyToID(name));
    }
    std::shared_ptr<Texture> GetTexture(int id) const;

    /// "_Color" and "_MainTex".
    Color color() const { return GetColor(ColorId()); }
    void SetColor(const Color& c) { SetColor(ColorId(), c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture(MainTexId()); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture(MainTexId(), std::move(t)); }

    struct Value {
        int id = 0;
        ShaderProperty::Type type = ShaderProperty::Type::Float;
        float f = 0;
        Color c = Color::White();
        Vector4 v;
        std::shared_ptr<Texture> texture;
    };
    const std::vector<Value>& values() const { return values_; }

    static int ColorId();
    static int MainTexId();

    /// Named material assets (the sky material "Skybox"): Load returns the registered one (callers
    /// copy it with Clone() when they change it); an unknown name logs and returns a magenta material.
    static void Register(const std::string& name, std::shared_ptr<Material> material);
    static std::shared_ptr<Material> Load(const std::string& name);

private:
    const Value* Find(int id) const;
    Value& Slot(int id, ShaderProperty::Type type);

    const Shader* shader_;
    std::string name_;
    int renderQueue_ = -1;
    std::vector<Value> values_;
};

} // namespace portolan
