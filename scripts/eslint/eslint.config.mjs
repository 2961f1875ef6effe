// ESLint's configuration for the page's scripts (src/browser/page/*.js), run
// by scripts/check-scripts.sh from the top of the tree with the versions that
// package-lock.json fixes, so that every Debian release reads them alike.
//
// The page's parts are not modules: publish.py joins them, in the order of its
// PAGE_SCRIPTS, into one script, so a top-level name of one part is seen by
// every other. The names that one part takes from another have one home, the
// list at the top of page.js; each part is linted on its own with the other
// parts' listed names as its globals, so a name used across parts and left off
// the list is undefined where it is used, and the rule `page/shared-names`
// holds the list to what the parts declare and use. The service worker
// (sw.js) runs apart from the page, in a scope of its own.
//
// ESLint's recommended rules, all of them; on top of those, what a maintainer
// here expects: no `var`, `const` where nothing reassigns, `===`, braces on
// every multi-line body, a top-level name used somewhere. No check of the
// recommended set is left off.
import fs from "node:fs";
import path from "node:path";
import js from "@eslint/js";
import globals from "globals";
import * as espree from "espree";
import * as eslintScope from "eslint-scope";

const ECMA_VERSION = 2022;
const PAGE = "src/browser/page";
const top = process.cwd();

// The joined parts, in publish.py's order.
const publish = fs.readFileSync(path.join(top, "src/browser/publish.py"), "utf8");
const listed = publish.match(/^PAGE_SCRIPTS = \[([^\]]*)\]/m);
if (!listed) throw new Error("eslint.config.mjs: no PAGE_SCRIPTS in src/browser/publish.py");
const PARTS = [...listed[1].matchAll(/"([^"]+)"/g)].map((m) => m[1]);

// What each part declares at its top level (and whether it may be assigned)
// and the names it uses without declaring them, by its own scope analysis.
function analyse(part) {
  const text = fs.readFileSync(path.join(top, PAGE, part), "utf8");
  const ast = espree.parse(text, { ecmaVersion: ECMA_VERSION, sourceType: "script", range: true, comment: true });
  const scope = eslintScope.analyze(ast, { ecmaVersion: ECMA_VERSION, sourceType: "script" }).globalScope;
  const declared = new Map(scope.variables.map((v) => [v.name, v.defs.some((d) => d.kind === "let" || d.kind === "var")]));
  return { text, ast, declared, uses: new Set(scope.through.map((r) => r.identifier.name)) };
}
const parts = new Map(PARTS.map((part) => [part, analyse(part)]));

// The list at the top of page.js: the block comment that opens with
// "Shared names", a line for each part, its file name and then the names it
// lends (a line whose first word is a .js name; the rest is prose).
function readList() {
  const { ast } = parts.get(PARTS[0]);
  const block = ast.comments.find((c) => c.type === "Block" && /^\s*\*?\s*Shared names/.test(c.value));
  if (!block) return null;
  const lending = new Map();
  for (const line of block.value.split("\n").slice(1)) {
    const words = line.replace(/^\s*\*?/, "").trim().split(/\s+/).filter(Boolean);
    if (words.length && /^[\w-]+\.js$/.test(words[0])) lending.set(words[0], words.slice(1));
  }
  return { block, lending };
}
const list = readList();
const lender = new Map();
for (const [part, names] of list ? list.lending : []) for (const name of names) lender.set(name, part);

// What the parts really share: each name a part uses and another declares.
function whatIsShared() {
  const shared = new Map();
  for (const [part, { uses }] of parts) {
    for (const name of uses) {
      for (const [other, { declared }] of parts) {
        if (other !== part && declared.has(name)) shared.set(name, other);
      }
    }
  }
  return shared;
}

const sharedNames = {
  meta: { type: "problem", schema: [], docs: { description: "the page's shared names, as listed in page.js" } },
  create(context) {
    const part = path.basename(context.filename);
    return {
      Program(node) {
        // A name this part lends is used by another part, not unused.
        for (const [name, from] of lender) if (from === part) context.sourceCode.markVariableAsUsed(name, node);
        if (part !== PARTS[0]) return;
        if (!list) {
          context.report({ node, message: "page.js has no list of the parts' shared names (a block comment opening with \"Shared names\")" });
          return;
        }
        const at = { loc: context.sourceCode.getLocFromIndex(list.block.range[0]) };
        for (const part of list.lending.keys()) {
          if (!parts.has(part)) context.report({ ...at, message: `the list names ${part}, which is not in PAGE_SCRIPTS` });
        }
        const shared = whatIsShared();
        for (const [name, from] of shared) {
          if (lender.get(name) !== from) context.report({ ...at, message: `${name} is declared in ${from} and used by another part: list it under ${from}` });
        }
        for (const [name, from] of lender) {
          if (!parts.get(from)?.declared.has(name)) context.report({ ...at, message: `the list lends ${name} from ${from}, which does not declare it` });
          else if (shared.get(name) !== from) context.report({ ...at, message: `the list lends ${name} from ${from}, but no other part uses it: take it off` });
        }
      },
    };
  },
};

// Each part's globals: the browser's, and what the other parts lend it.
function globalsOf(part) {
  const lent = {};
  for (const [name, from] of lender) {
    if (from !== part) lent[name] = parts.get(from)?.declared.get(name) ? "writable" : "readonly";
  }
  return { ...globals.browser, ...lent };
}

const habits = {
  "no-var": "error",
  "prefer-const": "error",
  eqeqeq: "error",
  curly: ["error", "multi-line"],
  "no-unused-vars": ["error", { vars: "all", args: "after-used", caughtErrors: "none" }],
};

export default [
  ...PARTS.map((part) => ({
    files: [`${PAGE}/${part}`],
    languageOptions: { ecmaVersion: ECMA_VERSION, sourceType: "script", globals: globalsOf(part) },
    plugins: { page: { rules: { "shared-names": sharedNames } } },
    rules: { ...js.configs.recommended.rules, ...habits, "page/shared-names": "error" },
  })),
  {
    files: [`${PAGE}/sw.js`],
    languageOptions: { ecmaVersion: ECMA_VERSION, sourceType: "script", globals: globals.serviceworker },
    rules: { ...js.configs.recommended.rules, ...habits },
  },
];
