#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

uniform vec2 resolution;
uniform float blurRadius;
uniform float sampleNum;

// Averages a square of samples around the point, sampleNum steps each way across blurRadius pixels.
void main() {
    vec4 sum = vec4(0.0);
    float count = 0.0;
    vec2 unit = 1.0 / resolution;
    float step = blurRadius / max(sampleNum, 1.0);
    for (float x = -blurRadius; x <= blurRadius; x += step) {
        for (float y = -blurRadius; y <= blurRadius; y += step) {
            sum += texture2D(CC_Texture0, v_texCoord + vec2(x, y) * unit);
            count += 1.0;
        }
    }
    gl_FragColor = (sum / count) * v_fragmentColor;
}
