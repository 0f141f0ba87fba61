// Writes cl100k_fixture.json: token ids from the reference tokenizer (npm tiktoken@1.0.22,
// encode_ordinary, so special tokens count as plain text) for texts that exercise every
// branch of the cl100k_base split pattern and the byte-pair merges.
//
// Run once from a scratch folder:
//   npm install tiktoken@1.0.22 && node /path/to/make_fixture.mjs /path/to/cl100k_fixture.json
// Invalid UTF-8 inputs are stored as base64; their ids are those of the text a
// non-fatal TextDecoder makes of the bytes (each bad sequence becomes U+FFFD).
import { get_encoding } from "tiktoken";
import { writeFileSync } from "node:fs";

const out = process.argv[2] ?? "cl100k_fixture.json";
const encoding = get_encoding("cl100k_base");

const texts = [
    "",
    " ",
    "Hello, world!",
    "The quick brown fox jumps over the lazy dog.",
    "It's John's book, isn't it? We'LL see, THEY'RE sure, I'M done, he'D go, you'VE won.",
    "'s 'S 't 're 've 'm 'll 'd 'LL 'Ll 'x ''s",
    "\u017Fs 'ſ K \u212A",
    "<|endoftext|>",
    "Before <|endoftext|> after <|fim_prefix|><|fim_middle|><|fim_suffix|><|endofprompt|>",
    "今日はいい天気ですね。散歩に行きましょう！",
    "「勇者よ、よくぞ参った。」と王様は言った。",
    "魔王を倒すために、三人の仲間と旅に出た。",
    "ｶﾀｶﾅ ﾊﾝｶｸ and ＡＢＣ１２３ full-width",
    "我们今天去公园散步，天气非常好。",
    "這是繁體中文的句子，包含標點符號：「」、。",
    "안녕하세요, 만나서 반갑습니다. 오늘 날씨가 좋네요!",
    "Привет, мир! Съешь же ещё этих мягких французских булок.",
    "مرحبا بالعالم، كيف حالك اليوم؟",
    "สวัสดีครับ วันนี้อากาศดีมาก",
    "Γειά σου Κόσμε! Ελληνικά κείμενα.",
    "שלום עולם, מה שלומך?",
    "हिन्दी में एक वाक्य। नमस्ते दुनिया",
    "Tiếng Việt có dấu: Xin chào thế giới.",
    "Ünïcödé äöüß ÄÖÜ ñ ç é è ê ë",
    "😀😃😄😁 emoji run",
    "👨‍👩‍👧‍👦 family, 👩🏽‍💻 coder, 🏳️‍🌈 flag",
    "🇯🇵🇺🇸🇫🇷🇩🇪 flags",
    "❤️ ✔️ ☺︎ variation selectors",
    "\\C[2]Warning!\\C[0] You found \\I[64]\\C[3]Potion\\C[0] x\\V[3].",
    "\\N[1]: Hello, \\N[2]!\\. How are you?\\| \\{Big text\\}",
    "\\>instant\\< \\^ \\$ \\G \\P[1] \\FS[24]\\FB\\FI",
    "<\\N[1]>「こんにちは、\\C[4]\\N[2]\\C[0]さん！」\\!",
    "\\V[12]ゴールド手に入れた！\\I[314]",
    "{b}Bold{/b} and {i}italic{/i} and {color=#f00}red{/color}",
    "[player_name] says: \"{size=+10}Hello{/size}, [mc]!\"",
    "e \"Hi [name], {w=0.5}I missed you.{nw}\"",
    "%s has %d items, %1$s, {0}, {name}, ${var}",
    "<b>HTML</b> <br/> &amp; &lt;tag&gt; &#12354;",
    "    ",
    "\t\t\tindent",
    "a      b",
    "trailing spaces    ",
    "         \n         ",
    " ".repeat(64),
    " ".repeat(257),
    "\t".repeat(40) + "x",
    "line1\nline2\r\nline3\rline4\n\n\n",
    "\r\n\r\n\r\n",
    "\n \n  \n   \n",
    "a\n\n\n\nb",
    "mixed\r\n  endings\n\r\t",
    "1",
    "12",
    "123",
    "1234",
    "12345678901234567890",
    "3.14159265358979323846264338327950288419716939937510",
    "1,234,567.89 and -42 and 0x7fffffff and 1e-10",
    "٠١٢٣٤٥٦٧٨٩ Arabic-Indic digits",
    "１２３４５ full-width digits",
    "Ⅻ ½ ² ³ ① roman and fractions",
    "2024年12月15日 午後3時45分",
    "def fib(n):\n    if n < 2:\n        return n\n    return fib(n - 1) + fib(n - 2)\n",
    "for (int i = 0; i < n; ++i) {\n\tsum += a[i] * b[i];\n}\n",
    "const x = {a: 1, 'b': [2, 3], \"c\": null}; // comment",
    "#include <iostream>\nint main() { std::cout << \"hi\\n\"; }",
    "SELECT * FROM users WHERE id = 42 AND name LIKE '%bob%';",
    "https://example.com/path?query=1&b=2#frag",
    "user@example.com, C:\\Users\\name\\file.txt, /usr/local/bin",
    "!!!???...---___===+++",
    "..., ;; :: '' \"\" `` ~~ ^^",
    "(((nested))) [[[brackets]]] {{{braces}}}",
    "— – … · • ¡¿ « » „ “ ” ‘ ’",
    "\u00A0non\u00A0breaking\u3000ideographic\u3000space",
    "nel\u0085next line, mongolian\u180Eseparator, ls\u2028ps\u2029end",
    "\u200Bzero\u200Cwidth\u200Djoiner\uFEFFbom",
    "thin\u2009space\u202Fnarrow\u205Fmath",
    "a \u0085 b x\u0085\u0085\u0085y \u0085\n",
    "a\u180E\u180E b \u180E",
    "a \u3000\u3000 b\u3000\u3000",
    "\u2028\u2028x\u2029 \u2029",
    "\u000B\u000C vertical tab and form feed \u000B\u000C\n",
    "\u00A0\u00A0\u00A0x \u00A0",
    "combining: e\u0301 a\u0308 n\u0303 क्षि",
    "supercalifragilisticexpialidocious",
    "pneumonoultramicroscopicsilicovolcanoconiosis".repeat(5),
    "a".repeat(300),
    "ab".repeat(200),
    "あ".repeat(150),
    "日本語".repeat(80),
    "!".repeat(100),
    "9".repeat(100),
    "x".repeat(1000) + " " + "yz".repeat(600),
    "ＡＢＣ" + "𠮷野家".repeat(10),
    "𝔘𝔫𝔦𝔠𝔬𝔡𝔢 𝕄𝕒𝕥𝕙 𝒮𝒸𝓇𝒾𝓅𝓉",
    "Iñtërnâtiônàlizætiøn☃💩",
    "'''triple''' \"\"\"quotes\"\"\"",
    "I'm  'quoted'  and it's 'fine'",
    "don't DON'T Don'T don’t",
    " 's",
    "\n's",
    "x'sx",
    "123abc456def",
    "abc123def456ghi7890",
    "ABC_DEF-GHI.JKL",
    "camelCaseIdentifier snake_case_identifier SCREAMING_CASE",
    "The year 1999 was 25 years ago; 10000000 people.",
    "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ut labore et dolore magna aliqua.",
    "Ut enim ad minim veniam,\nquis nostrud exercitation ullamco\nlaboris nisi ut aliquip ex ea commodo consequat.",
    "「……」\n「――何？」\n『え、えっと……』",
    "ＨＰが　１００　回復した！",
    "【重要】※注意：★☆♪♥",
    "ルビ：漢字（かんじ）《ふりがな》",
    "전투에서 승리했다! 경험치 +120",
    "Он сказал: «Нет!» — и ушёл.",
    "JSON: {\"name\": \"勇者\", \"hp\": 100, \"items\": [\"剣\", \"盾\"]}",
    "msgid \"Hello\"\nmsgstr \"こんにちは\"\n",
    "1\n00:00:01,000 --> 00:00:04,000\nこんにちは\n\n2\n00:00:05,000 --> 00:00:06,500\nWorld\n",
    "[00:12.34]歌詞の一行目\n[00:15.67]second line",
    "Dialogue: 0,0:00:01.00,0:00:03.00,Default,,0,0,0,,{\\i1}Hi{\\i0}\\Nthere",
    "#!/bin/sh\nset -e\necho \"$HOME\" | grep -q root && exit 1\n",
    "    def method(self):\n        pass\n\n\n    ",
    "\t\n\t\n",
    " \t \t ",
    "  leading",
    "end ",
    "end\n",
    "?",
    "?\n",
    " ?!\n\n",
    "a\u0000b\u0001c\u007f",
    "tab\there",
    "ends with many newlines\n\n\n\n\n\n\n\n",
];

// A fixed-seed generator mixes fragments of every kind, so that the boundaries between
// scripts, digits, punctuation and white space appear in many combinations.
function mulberry32(seed) {
    return () => {
        seed = (seed + 0x6d2b79f5) | 0;
        let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
        t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
        return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
}
const random = mulberry32(20241215);
const fragments = [
    "の", "は", "勇者", "魔法", "ア", "ッ", "ー", "。", "、", "！", "？", "「", "」", "中文", "한국", "어",
    "the", "The", " of", "and", "HELLO", "x", "'s", "'ll", "'", "\"", "9", "42", "1234567", "٣",
    " ", "  ", "\t", "\n", "\r\n", "\r", "\u3000", "\u00A0", ".", ",", "!", "...", "-", "_", "/",
    "\\C[2]", "\\N[1]", "\\V[3]", "\\I[64]", "\\{", "\\}", "\\.", "\\|", "\\!", "{b}", "{/b}",
    "[player_name]", "%s", "<br>", "😀", "👍🏻", "🇯🇵", "👨‍👩‍👧", "é", "ß", "Ж", "ж", "ع", "ไ", "Ω",
];
for (let i = 0; i < 160; ++i) {
    const length = 1 + Math.floor(random() * 24);
    let text = "";
    for (let j = 0; j < length; ++j) {
        text += fragments[Math.floor(random() * fragments.length)];
    }
    texts.push(text);
}

const invalid = [
    [0xff],
    [0x80],
    [0x61, 0xc3],
    [0x61, 0xc3, 0x28, 0x62],
    [0xe3, 0x81],
    [0xe3, 0x81, 0x41, 0xe3, 0x81, 0x82],
    [0xf0, 0x9f, 0x98],
    [0xf0, 0x9f, 0x98, 0x20, 0xf0, 0x9f, 0x98, 0x80],
    [0xc0, 0xaf],
    [0xe0, 0x80, 0xaf],
    [0xed, 0xa0, 0x80, 0x41],
    [0xf4, 0x90, 0x80, 0x80],
    [0xf5, 0x80, 0x80, 0x80],
    [0xf8, 0x88, 0x80, 0x80, 0x80],
    [0x48, 0x69, 0x20, 0x96, 0x20, 0x93, 0x71, 0x94],
    [0x82, 0xb1, 0x82, 0xf1, 0x82, 0xc9, 0x82, 0xbf, 0x82, 0xcd],
    [0xe4, 0xbd, 0xa0, 0xe5, 0xa5, 0xbd, 0xff, 0xfe, 0xe4, 0xb8],
    [0x20, 0x20, 0xc2, 0x20, 0x20, 0xc2, 0xa0],
    [0x27, 0xe2, 0x80, 0x73],
    [0x31, 0x32, 0xef, 0xbf, 0x33],
];

const cases = texts.map((text) => ({ text, ids: Array.from(encoding.encode_ordinary(text)) }));
const decoder = new TextDecoder("utf-8", { fatal: false, ignoreBOM: true });
for (const bytes of invalid) {
    const text = decoder.decode(new Uint8Array(bytes));
    cases.push({
        bytes_base64: Buffer.from(bytes).toString("base64"),
        ids: Array.from(encoding.encode_ordinary(text)),
    });
}
encoding.free();

// One case per line keeps the file readable and its diffs small.
const lines = cases.map((entry) => JSON.stringify(entry));
writeFileSync(out, `{"encoding": "cl100k_base", "cases": [\n${lines.join(",\n")}\n]}\n`);
console.log(`${cases.length} cases written to ${out}`);
