// Runs android/app/build.gradle as Groovy against a recording stand-in for the part of Gradle
// and the Android plugin it calls (Gradle itself cannot be had here), then checks what the
// build would be given:
//   - the native build's CMake arguments are Strings (AGP takes `String...`), with the policy
//     floor CMake 4 needs and every library's source folder;
//   - the CMake version asked for is gradle.properties' nursery.cmakeVersion, which the README
//     tells to install;
//   - targetSdk 35, the age rating 3 by default;
//   - a release build (a task graph with preReleaseBuild) stops before it starts, with one
//     message naming nursery.privacyUrl, when that is empty, and goes on with an address; a
//     debug build goes on without one;
//   - the assets are staged by tools/stage_android_assets.py before CMake configures.
//   groovy gradle_build_check.groovy REPO
import org.codehaus.groovy.control.CompilerConfiguration
import org.codehaus.groovy.control.customizers.ImportCustomizer

// One configuration block: what was called on it (name -> argument lists), its sub-blocks, the
// properties set on it. Closures are run with it as their delegate, as Gradle runs them, except
// task actions (doLast), which are kept to be run by the check.
class Block {
    // names the build script's own scope answers (the closure's owner), not a block
    static final Set<String> OWNER = ["project", "rootProject", "buildDir", "logger", "tasks"] as Set
    String name
    Map<String, List<List>> calls = [:].withDefault { [] }
    Map<String, Block> blocks = [:]
    Map<String, Object> props = [:]
    List<Closure> actions = []

    Block(String name) { this.name = name }

    Block block(String n) { blocks.computeIfAbsent(n) { new Block(n) } }

    def configure(Closure c) {
        c.resolveStrategy = Closure.DELEGATE_FIRST
        c.delegate = this
        c.call(this)
        this
    }

    def methodMissing(String n, Object args) {
        List a = args as List
        if (n in ["doLast", "doFirst"]) { actions << (Closure) a[-1]; return this }
        if (a && a[-1] instanceof Closure) return block(n).configure((Closure) a[-1])
        calls[n] << a
        block(n)
    }

    def propertyMissing(String n) {
        if (n in OWNER) throw new MissingPropertyException(n, Block)
        props.containsKey(n) ? props[n] : block(n)
    }

    void propertyMissing(String n, Object v) { props[n] = v }

    List first(String n) { calls[n] ? calls[n][0] : null }
}

// Gradle's task container, as far as the script uses it
class Tasks {
    Map<String, Block> registered = [:]
    List<Closure> hooks = []  // configureEach

    def register(String n, Object... rest) {
        Block t = new Block(n)
        t.props["type"] = rest && !(rest[0] instanceof Closure) ? rest[0] : null
        registered[n] = t
        if (rest && rest[-1] instanceof Closure) t.configure((Closure) rest[-1])
        t
    }
    def configureEach(Closure c) { hooks << c }

    // what a task of this name depends on through the script's hooks
    List dependsOfTask(String n) {
        Block t = new Block(n)
        t.props["name"] = n
        hooks.each { c -> c.resolveStrategy = Closure.DELEGATE_FIRST; c.delegate = t; c.call(t) }
        t.calls["dependsOn"].flatten()
    }
}

def repo = new File(args ? args[0] : ".").canonicalFile
def android = new File(repo, "android")
def properties = new Properties()
new File(android, "gradle.properties").withInputStream { properties.load(it) }
def failures = []
def check = { boolean ok, String what -> println((ok ? "ok: " : "FAILED: ") + what); if (!ok) failures << what }

def loader = new GroovyClassLoader(this.class.classLoader)
loader.parseClass('''package org.gradle.api
class GradleException extends RuntimeException { GradleException(String m) { super(m) } }''')

def run = { Map<String, String> overrides ->
    def props = new Properties()
    props.putAll(properties)
    props.putAll(overrides)
    def tasks = new Tasks()
    def root = new Block("script")
    def graphHooks = []
    def project = [property: { String n ->
        if (!props.containsKey(n)) throw new MissingPropertyException(n, Object)
        props.getProperty(n)
    }]
    def binding = new Binding([
        project: project, rootProject: [projectDir: android], buildDir: new File(android, "app/build"),
        tasks: tasks, logger: [lifecycle: { String s -> }], Exec: "Exec", Sync: "Sync",
        gradle: [taskGraph: [whenReady: { Closure c -> graphHooks << c }]],
        preBuild: root.block("preBuild"),
        plugins: { Closure c -> root.block("plugins").configure(c) },
        android: { Closure c -> root.block("android").configure(c) },
    ])
    def config = new CompilerConfiguration()
    config.addCompilationCustomizers(new ImportCustomizer().addImports("org.gradle.api.GradleException"))
    new GroovyShell(loader, binding, config).evaluate(new File(android, "app/build.gradle"))
    [root: root, tasks: tasks, props: props, graphHooks: graphHooks]
}

def built = run([:])
def a = built.root.block("android")
def cmakeArgs = a.block("defaultConfig").block("externalNativeBuild").block("cmake").first("arguments")
check(cmakeArgs != null && cmakeArgs.every { it instanceof String },
      "the CMake arguments are Strings: ${cmakeArgs?.collect { it?.getClass()?.simpleName }?.unique()}")
check(cmakeArgs?.contains("-DCMAKE_POLICY_VERSION_MINIMUM=3.5"), "CMake is given CMAKE_POLICY_VERSION_MINIMUM=3.5")
["SDL2", "SDL2_IMAGE", "SDL2_TTF", "OPENAL", "BOX2D", "JSON", "STB", "ZSTD"].each { dep ->
    check(cmakeArgs?.any { it instanceof String && it.startsWith("-DNURSERY_SOURCE_DIR_${dep}=") }, "CMake is given NURSERY_SOURCE_DIR_${dep}")
}
def targets = a.block("defaultConfig").block("externalNativeBuild").block("cmake").first("targets")
check(targets?.containsAll(["main", "SDL2"]), "the native targets are libmain.so and libSDL2.so: ${targets}")
def version = a.block("externalNativeBuild").block("cmake").first("version")?.getAt(0)
check(version == properties.getProperty("nursery.cmakeVersion"), "CMake version ${version} is nursery.cmakeVersion")
def readme = new File(android, "README.md").text
check(readme.contains("\"cmake;${version}\""), "the README installs cmake;${version}")
def targetSdk = a.block("defaultConfig").first("targetSdk")?.getAt(0)
def compileSdk = a.first("compileSdk")?.getAt(0)
check(targetSdk == 35 && compileSdk >= targetSdk, "targetSdk ${targetSdk}, compileSdk ${compileSdk}")
def age = a.block("defaultConfig").calls["buildConfigField"].find { it[1] == "NURSERY_AGE" }
check(age != null && age[2].toString() == "3", "the age rating defaults to 3: ${age}")

// the build's task graph once Gradle has made it: what stops it, or null
def stopsWith = { Map o, List<String> taskNames ->
    def b = run(o)
    if (!b.graphHooks) return "nothing checks the task graph"
    def graph = [allTasks: taskNames.collect { [name: it] }]
    try {
        b.graphHooks.each { it.call(graph) }
        null
    } catch (RuntimeException e) {
        if (e.getClass().name != "org.gradle.api.GradleException") throw e
        e.message
    }
}
def release = ["preBuild", "preReleaseBuild", "assembleRelease"]
def message = stopsWith(["nursery.privacyUrl": ""], release)
check(message != null && message.contains("nursery.privacyUrl"), "no privacy policy: a release build stops: ${message}")
def withAddress = stopsWith(["nursery.privacyUrl": "https://example.org/privacy"], release)
check(withAddress == null, "with an address it goes on: ${withAddress}")
def debug = stopsWith(["nursery.privacyUrl": ""], ["preBuild", "preDebugBuild", "assembleDebug"])
check(debug == null, "a debug build needs no address: ${debug}")

def stage = built.tasks.registered["stageAssets"]
def command = stage?.first("commandLine")?.collect { it.toString() }
check(stage?.props?.type == "Exec" && command?.contains("tools/stage_android_assets.py"),
      "stageAssets runs tools/stage_android_assets.py: ${command}")
def cmakeDeps = built.tasks.dependsOfTask("configureCMakeRelWithDebInfo[arm64-v8a]")
check("stageAssets" in cmakeDeps && "fetchNativeSources" in cmakeDeps, "CMake configures after them: ${cmakeDeps}")

println(failures ? "${failures.size()} check(s) failed" : "the Gradle build script gives what it should")
System.exit(failures ? 1 : 0)
