// The TextMate grammar tokenised by the editors' own engine: each kind of line and operand gets the
// scope a colour theme colours it by.
const test = require("node:test");
const assert = require("node:assert");
const fs = require("node:fs");
const path = require("node:path");
const oniguruma = require("vscode-oniguruma");
const textmate = require("vscode-textmate");

const root = path.join(__dirname, "..");
if (!fs.existsSync(path.join(root, "node_modules"))) {
  throw new Error("the editor extension's npm packages are missing: run ./zorv setup");
}

async function loadGrammar() {
  const wasm = fs.readFileSync(require.resolve("vscode-oniguruma/release/onig.wasm"));
  await oniguruma.loadWASM(wasm.buffer.slice(wasm.byteOffset, wasm.byteOffset + wasm.byteLength));
  const registry = new textmate.Registry({
    onigLib: Promise.resolve({
      createOnigScanner: (patterns) => new oniguruma.OnigScanner(patterns),
      createOnigString: (s) => new oniguruma.OnigString(s),
    }),
    loadGrammar: async () =>
      textmate.parseRawGrammar(
        fs.readFileSync(path.join(root, "syntaxes/zorvel-scenario.tmLanguage.json"), "utf8"),
        "zorvel-scenario.tmLanguage.json"
      ),
  });
  return registry.loadGrammar("source.zorvel-scenario");
}

// Each line's pieces as [text, innermost scope without the language suffix], blanks left out.
function pieces(grammar, text) {
  let state = textmate.INITIAL;
  return text.split("\n").map((line) => {
    const r = grammar.tokenizeLine(line, state);
    state = r.ruleStack;
    return r.tokens
      .map((t) => [line.slice(t.startIndex, t.endIndex), t.scopes[t.scopes.length - 1].replace(/\.zorvel-scenario$/, "")])
      .filter(([s]) => s.trim() !== "");
  });
}

test("labels, commands, operands, comments and text lines", async () => {
  const grammar = await loadGrammar();
  const lines = pieces(
    grammar,
    [
      "*start ; the game begins",
      'bg "pic\\\\room.bmp",2 : setcursor 0,":a;c.bmp",#ff8000',
      "  gosub *sub_1 ; comment",
      "mov %10,-25:mov $3,\"かな\"",
      "; a whole line of comment",
      "かなｶﾅの文$3を#00ff00色で@待つ\\",
    ].join("\n")
  );
  assert.deepStrictEqual(lines[0], [
    ["*", "punctuation.definition.label"],
    ["start", "entity.name.function.label"],
    ["; the game begins", "comment.line.semicolon"],
  ]);
  assert.deepStrictEqual(lines[1], [
    ["bg", "keyword.other.command"],
    ['"pic\\\\room.bmp"', "string.quoted.double"],
    [",", "punctuation.separator.operand"],
    ["2", "constant.numeric"],
    [":", "punctuation.separator.statement"],
    ["setcursor", "keyword.other.command"],
    ["0", "constant.numeric"],
    [",", "punctuation.separator.operand"],
    ['":a;c.bmp"', "string.quoted.double"],
    [",", "punctuation.separator.operand"],
    ["#ff8000", "constant.other.colour"],
  ]);
  assert.deepStrictEqual(lines[2], [
    ["gosub", "keyword.other.command"],
    ["*sub_1", "entity.name.function.label.reference"],
    ["; comment", "comment.line.semicolon"],
  ]);
  assert.deepStrictEqual(
    lines[3].map(([, scope]) => scope),
    [
      "keyword.other.command", "variable.other", "punctuation.separator.operand", "constant.numeric",
      "punctuation.separator.statement", "keyword.other.command", "variable.other", "punctuation.separator.operand",
      "string.quoted.double",
    ]
  );
  assert.deepStrictEqual(lines[4], [["; a whole line of comment", "comment.line.semicolon"]]);
  assert.deepStrictEqual(lines[5], [
    ["かなｶﾅの文", "string.unquoted.text-line"],
    ["$3", "variable.other"],
    ["を", "string.unquoted.text-line"],
    ["#00ff00", "constant.other.colour"],
    ["色で", "string.unquoted.text-line"],
    ["@", "constant.character.wait"],
    ["待つ", "string.unquoted.text-line"],
    ["\\", "constant.character.wait"],
  ]);
});

test("a string left open ends with its line", async () => {
  const grammar = await loadGrammar();
  const lines = pieces(grammar, 'mov $1,"open\n*next');
  assert.deepStrictEqual(lines[1], [
    ["*", "punctuation.definition.label"],
    ["next", "entity.name.function.label"],
  ]);
});
